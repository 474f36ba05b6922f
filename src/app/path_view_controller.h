#pragma once
// The path view in the window: Options › Path view (and F2) shows or hides it over the right
// half of the program view. While shown it follows the program view (the current record and
// the marked block highlighted, the path collected again after every change of the program),
// and while the manual-shift input frame is open it previews the typed offset on the marked
// points, recomputed as the boxes change. Options › Compare with stored program lists the
// differences to the stored copy and rings the points that differ.
#include <QObject>
#include <QRect>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/command_registry.h"
#include "program/record_range.h"

namespace velmora {

struct CommandEnv;
class InputFrame;
class PathView;
class Program;
struct ViewState;
struct FileSource;

class PathViewController {
 public:
  // The view stands in `area`, and in `entry_area` while the input frame is open beside it.
  // `input_frame_state` answers 1 BASE, 2 WORLD, 3 TCP, 4 AXIS for the open manual shift or
  // hot edit (0: nothing to preview);
  // `file_source` the place the program was loaded from.
  PathViewController(QWidget* window, QRect area, QRect entry_area, CommandEnv& context,
                     Program& program, ViewState& view, ModeState& modes, InputFrame& frame,
                     std::function<int()> input_frame_state,
                     std::function<FileSource()> file_source);
  ~PathViewController();
  PathViewController(const PathViewController&) = delete;
  PathViewController& operator=(const PathViewController&) = delete;

  // TogglePathView, ComparePathWithStored.
  void Register(CommandRegistry& commands);

  // `pending` answers the records a mirror to file is about to mirror while its copy dialog
  // asks for the name (else nothing): the view previews them mirrored.
  void SetMirrorPreview(std::function<std::optional<RecordRange>()> pending);

  void Toggle();
  void SetShown(bool shown);
  bool shown() const;
  // Brings the picture up to date with the program, the view and the input frame. Runs on a
  // short timer while shown; tests call it directly.
  void Sync();
  void Compare();

  PathView* view() const { return view_; }

 private:
  void Collect();
  void UpdatePreview();

  CommandEnv* context_;
  Program* program_;
  ViewState* view_state_;
  ModeState* modes_;
  InputFrame* frame_;
  std::function<int()> input_frame_state_;
  std::function<FileSource()> file_source_;
  std::function<std::optional<RecordRange>()> mirror_pending_;
  PathView* view_ = nullptr;
  QRect area_;
  QRect entry_area_;
  QTimer timer_;
  // What the drawn path was collected from.
  uint64_t revision_ = UINT64_MAX;
  std::string program_name_;
  // What the preview was computed from.
  std::string preview_key_;
};

}  // namespace velmora

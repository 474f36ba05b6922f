/*
 * Keeps a PathView widget in step with the loaded program, the view state and the manual-shift
 * input frame. Sync is the one entry point for this. A QTimer calls it every kSyncIntervalMs while
 * the view is shown, and edits to any input box call it too. It collects the path again only when
 * the program's revision or source file name has changed, then refreshes the highlight and the
 * preview. UpdatePreview chooses between a mirror preview, a shift preview and none. Compare
 * checks the program against the stored file and marks the differing point names.
 */
#include "app/path_view_controller.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "app/input_frame.h"
#include "app/path_view.h"
#include "app/qt_text.h"
#include "base/command_env.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "commands/files/program_files.h"
#include "commands/pathview/compare_program.h"
#include "commands/pathview/path_preview.h"
#include "geometry/tool_base_tables.h"
#include "program/program.h"
#include "program/view_state.h"

namespace velmora {
namespace {

// Period of the timer that calls Sync while the view is shown; 100 ms gives up to ten refreshes a
// second.
constexpr int kSyncIntervalMs = 100;

// Any state other than the WORLD, TCP and AXIS states gives kBase, including 0, so callers must
// rule out 0 themselves, as UpdatePreview does through entry_open.
ShiftMode ShiftModeOfState(int state) {
  switch (state) {
    case kInputWorld:
      return ShiftMode::kWorld;
    case kInputTcp:
      return ShiftMode::kTcp;
    case kInputAxis:
      return ShiftMode::kAxis;
    default:
      return ShiftMode::kBase;
  }
}

}  // namespace

PathViewController::PathViewController(QWidget* window, QRect area, QRect entry_area,
                                       CommandEnv& context, Program& program, ViewState& view,
                                       ModeState& modes, InputFrame& frame,
                                       std::function<int()> input_frame_state,
                                       std::function<FileSource()> file_source)
    : context_(&context),
      program_(&program),
      view_state_(&view),
      modes_(&modes),
      frame_(&frame),
      input_frame_state_(std::move(input_frame_state)),
      file_source_(std::move(file_source)),
      area_(area),
      entry_area_(entry_area) {
  // The view is parented to the window, so Qt deletes it with the window, and the defaulted
  // destructor leaves it alone; it starts hidden and is shown only through SetShown.
  view_ = new PathView(window);
  view_->setGeometry(area);
  view_->hide();
  timer_.setInterval(kSyncIntervalMs);
  // The view is the context object of these connections, so they are dropped if the view is
  // destroyed first.
  QObject::connect(&timer_, &QTimer::timeout, view_, [this] { Sync(); });
  // Typing into a box updates the preview at once instead of at the next timer tick; while the
  // view is hidden, these edits are ignored.
  for (int i = 0; i < 6; ++i) {
    QObject::connect(frame_->Box(i), &QLineEdit::textChanged, view_, [this] {
      if (shown()) Sync();
    });
  }
}

PathViewController::~PathViewController() = default;

void PathViewController::Register(CommandRegistry& commands) {
  commands.Register("TogglePathView", [this] { Toggle(); });
  commands.Register("ComparePathWithStored", [this] { Compare(); });
}

void PathViewController::Toggle() {
  SetShown(!shown());
}

bool PathViewController::shown() const {
  return view_->isVisible();
}

// Showing syncs before the timer starts, so the first picture is current at once; hiding stops the
// timer first, so no Sync runs for a hidden view.
void PathViewController::SetShown(bool shown) {
  if (shown) {
    view_->show();
    view_->raise();
    Sync();
    timer_.start();
  } else {
    timer_.stop();
    view_->hide();
  }
}

void PathViewController::Sync() {
  // revision_ starts at UINT64_MAX, so the first Sync always collects; a different file that
  // happens to have the same revision is still caught by the name comparison.
  if (program_->Revision() != revision_ || program_->SrcFileName != program_name_) Collect();
  // Without a marked block, an empty RecordRange clears the block highlight.
  view_->SetHighlight(view_state_->CurrentLine,
                      view_state_->HasMarkedBlock() ? view_state_->MarkedBlock() : RecordRange{});
  UpdatePreview();
}

void PathViewController::Collect() {
  PathOptions options;
  options.tool_direction_z = IsToolDirectionZ();
  options.controller = context_->controller;
  if (!program_->loaded()) {
    view_->SetPath({});
  } else {
    view_->SetPath(CollectPath(*program_, options));
  }
  // Parsing records on the way counts as edits: the revision is taken afterwards.
  revision_ = program_->Revision();
  program_name_ = program_->SrcFileName;
}

void PathViewController::SetMirrorPreview(std::function<std::optional<RecordRange>()> pending) {
  mirror_pending_ = std::move(pending);
}

// The cases are checked in order. A pending mirror range keeps the view in area_ and previews that
// range mirrored. An open manual-shift or hot-edit entry moves the view to entry_area_ and
// previews the typed offset on the selection. Otherwise the view returns to area_ and the preview
// is cleared. Each preview case first builds a key from its inputs and returns when it equals
// preview_key_, so repeated timer calls cost only the key build.
void PathViewController::UpdatePreview() {
  if (const auto range = mirror_pending_ ? mirror_pending_() : std::nullopt) {
    if (view_->geometry() != area_) view_->setGeometry(area_);
    // Example: revision 7 and range 12..20 give mirror|7|12-20; the prefix means it never equals a
    // shift key, which starts with the mode number.
    const std::string key = "mirror|" + std::to_string(revision_) + "|" +
                            std::to_string(range->first) + "-" + std::to_string(range->last);
    if (key == preview_key_) return;
    preview_key_ = key;
    view_->SetPreview(PreviewMirror(view_->path(), *range));
    return;
  }
  // All three must hold: a manual shift or hot edit mode, the frame accepting input, and a nonzero
  // frame state.
  const bool entry_open = (modes_->ManualShiftActive() || modes_->HotEditActive()) &&
                          frame_->Accepting() && input_frame_state_() != 0;
  const QRect& where = entry_open ? entry_area_ : area_;
  if (view_->geometry() != where) view_->setGeometry(where);
  if (!entry_open) {
    if (view_->preview()) view_->SetPreview(std::nullopt);
    preview_key_.clear();
    return;
  }
  const ShiftMode mode = ShiftModeOfState(input_frame_state_());
  ShiftOffset offset{};
  // The key covers the mode, the revision, the raw text of all six boxes and the selected range.
  // With the mode written as M, revision 7, first box 10, five empty boxes and range 3..5, the key
  // is M|7|10||||||3-5.
  std::string key = std::to_string(static_cast<int>(mode)) + "|" + std::to_string(revision_);
  for (int i = 0; i < 6; ++i) {
    const std::string text = ProgramBytes(frame_->Box(i)->text());
    // A box being typed into ("-", "") counts as 0 until it holds a number.
    offset[static_cast<size_t>(i)] = NumericValue(text).value_or(0.0);
    key += "|" + text;
  }
  const RecordRange range = view_state_->Selection();
  key += "|" + std::to_string(range.first) + "-" + std::to_string(range.last);
  if (key == preview_key_) return;
  preview_key_ = key;
  // The key is stored before this check, so the same invalid input is not checked again until
  // something changes.
  if (!OffsetProblem(mode, offset).empty()) {
    view_->SetPreview(std::nullopt);
    return;
  }
  // Each table element is asked for once per preview.
  VarAccess* controller = context_->controller;
  // The map sits in a shared_ptr captured by value, so copies of the lookup share one cache; each
  // recomputation makes a new map, so values are read afresh for every preview.
  auto known = std::make_shared<std::map<std::pair<bool, int>, std::optional<Frame>>>();
  FixedFrameLookup fixed = [controller, known](bool tool_table,
                                               int number) -> std::optional<Frame> {
    // These answers are not cached: without a controller, or for a number above kMaxFrameIndex, no
    // frame is known.
    if (!controller || number > kMaxFrameIndex) return std::nullopt;
    // An entry already present is answered from the map even when it holds nullopt, so a failed
    // ShowVar is also asked only once.
    auto [it, added] = known->try_emplace({tool_table, number});
    if (!added) return it->second;
    std::string answer;
    // Example: the tool table with number 3 asks for TOOL_DATA[3], and the base table asks for
    // BASE_DATA[3].
    const std::string name =
        std::string(tool_table ? "TOOL_DATA[" : "BASE_DATA[") + std::to_string(number) + "]";
    if (controller->ShowVar(name, answer)) it->second = FrameOfText(ToUpper(answer));
    return it->second;
  };
  view_->SetPreview(PreviewShift(view_->path(), range, mode, offset, fixed));
}

void PathViewController::Compare() {
  if (!program_->loaded()) return;
  PointDiff diff;
  // The diff is filled by the comparison; the names are collected from it before the outcome is
  // checked.
  const Outcome outcome =
      CompareWithStored(*program_, file_source_(), DiffTolerance{}, *context_, &diff);
  // Changed, added and moved point names are upper-cased into one set, so a point listed under
  // more than one heading is marked once.
  std::set<std::string> names;
  for (const PointChange& change : diff.changed) names.insert(ToUpper(change.name));
  for (const std::string& name : diff.added) names.insert(ToUpper(name));
  for (const MotionChange& motion : diff.motions) names.insert(ToUpper(motion.point));
  if (!shown()) SetShown(true);
  // A failed comparison clears all marks instead of showing partial ones; the view is shown in
  // either case.
  view_->SetMarkedPoints(outcome.ok() ? names : std::set<std::string>{});
}

}  // namespace velmora

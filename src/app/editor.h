#pragma once
// `Editor`: the main window. It holds the key rows and menus, the program view with its detail
// view and search frame, the message list, the status bar and the file selection dialog, and
// routes every key to the command that owns it. Commands of other families plug into
// `commands()` under their names and use the key states and the mode state below.
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/block_change_controller.h"
#include "app/command_registry.h"
#include "app/detail_view.h"
#include "app/hot_edit_controller.h"
#include "app/key_rows.h"
#include "app/manual_shift_controller.h"
#include "app/menus.h"
#include "app/navigation.h"
#include "app/path_view_controller.h"
#include "app/soft_limit_controller.h"
#include "app/tcp_base_adjust_controller.h"
#include "app/twips.h"
#include "app/undo_controller.h"
#include "commands/edit/clipboard.h"
#include "files/file_dialog_host.h"
#include "geometry/tool_base_tables.h"

class QSocketNotifier;

namespace velmora {

struct CommandEnv;
class cZintraComm;
struct ZintraOwner;
class MessageListView;
class OperatorDialogs;
class Program;
class ProgramView;
class SearchFrame;
class InputFrame;
class StatusBar;
class selDat;
class KeyMapOverlay;
class PendantKeys;
class FileMirrorController;

using ItemIds = std::initializer_list<std::string_view>;

class Editor : public QWidget,
               public NavigationHost,
               public FileDialogHost,
               public EntryFrameHost,
               public UndoHost,
               public HotEditHost {
 public:
  Editor(CommandEnv& context, Program& program, StartSwitches switches, OperatorDialogs& dialogs,
         double scale);
  ~Editor() override;

  // `EditorLoad`: prepares the window, opens the file dialog (which connects `client`, when
  // given) and sets the captions and the message list up.
  void EditorLoad(cZintraComm* client);
  void SetCaptions();
  // `EndProgram`: saves when needed, closes the link, removes the temporary folder, then
  // `on_end` quits.
  void EndProgram();
  // `YieldToHmi`: the window gives up the front for the operator interface.
  void YieldToHmi();

  // Keys.
  void MenuKeyPressed(int i);
  void SoftKeyPressed(int i);
  void StatusKeyPressed(int i);
  void HuxKey(int code);
  void gu_StatkeyL(int code);
  // Key codes of the pendant-key control: 113..119 soft keys, 120..127 menu keys, 128..133
  // status keys.
  void PendantKeyDown(int code);
  void PendantKeyUp(int code);
  void AdvanceStep();
  void StepBack();

  // Key states.
  void SetSoftKeys(const SoftKeyPictures& pictures);
  void SetNoProgramKeys(ItemIds items = {});
  void SetProgramKeys(ItemIds items = {});
  // The keys of the restricted mode with a program: menu keys 0 and 3, save, hot edit in BASE
  // and WORLD and its limits; no soft-key pictures.
  void SetRestrictedKeys();
  void SetUtilityKeys(ItemIds items = {});

  // The program.
  void OpenProgram();
  void SaveProgram();
  void CloseProgram();
  void HighlightCurrentLine() { navigation_.HighlightCurrentLine(); }
  void ShowEdited(const Outcome& outcome);
  void ShowDetails();

  // Search.
  void ShowSearchFrame();
  void HideSearchFrame();
  void SearchNext();
  void SearchPrompt() override;

  // Output (printing, files, display).
  void ChooseOutputKind(int kind);
  void OutputCurrent();
  void OutputAll();
  void SetOutputPath();
  int Ausgabe_art() const { return output_kind_; }
  const std::string& path_Str() const { return output_folder_; }
  std::filesystem::path TEMP_PFAD_gu() const;

  // Panes of the commands of other families register here, so the status keys can reach them.
  void SetInputFrame(QWidget* frame, QWidget* first_field);
  void SetHotEditInfoFrame(QWidget* frame) { hot_edit_info_frame_ = frame; }

  CommandEnv& context() { return *context_; }
  OperatorDialogs& dialogs() { return *dialogs_; }
  FileMirrorController& file_mirror() { return *file_mirror_; }
  // The status bar's mode text again (after a command's own texts).
  void ShowModeText();
  Program& program() { return *program_; }
  ViewState& view_state() { return view_state_; }
  ModeState& mode_state() { return mode_state_; }
  const StartSwitches& switches() const { return switches_; }
  CommandRegistry& commands() { return commands_; }
  Navigation& navigation() { return navigation_; }
  KeyRows& keys() { return keys_; }
  Menus& menus() { return menus_; }
  const Twips& twips() const { return twips_; }
  ProgramView* view() const { return view_; }
  DetailView& details() { return details_; }
  SearchFrame* search_frame() const { return search_; }
  InputFrame* input_frame() const { return input_; }
  // The input frame's state: 1 BASE, 2 WORLD, 3 TCP, 4 AXIS (hot edit: 1 to 3, 7 to 10); it
  // keeps its last value when the frame closes.
  int InputFrameState() const { return manual_shift_->input_frame_state(); }
  PathViewController& path_view() { return *path_view_; }
  // The program-wide clipboard of Copy and Cut; it outlives Close and Open.
  const Clipboard& clipboard() const { return clipboard_; }
  MessageListView* message_list() const { return list_; }
  TcpBaseAdjustController* adjust() const { return adjust_.get(); }
  StatusBar* status_bar() const { return status_; }
  selDat* file_dialog() const { return file_dialog_; }
  PendantKeys* pendant_keys() const { return pendant_; }
  bool DetailViewShown() const { return details_.visible(); }
  const std::string& LastSearchText() const { return last_search_text_; }
  // `MaxTool` and `MaxBase`, read from the controller at start.
  const ToolBaseLimits& tool_base_limits() const { return limits_; }

  std::function<void()> on_end;
  // Opens a written listing on the desktop (output kind 1); tests replace it.
  std::function<bool(const std::filesystem::path& file)> open_document;
  // The mirror utility's choice of its source program in the file dialog.
  std::function<void(const std::string& name)> on_mirror_source_chosen;

  // NavigationHost.
  void ShowCurrentRecord(bool block_marking) override;
  void CutBlock() override;
  void DeleteBlock() override;
  void LeaveEntry() override;
  void OpenMenuKey(int key) override;

  // FileDialogHost.
  void FileDialogShown() override;
  void FileDialogFocused() override;
  void FileDialogEscaped() override;
  void ClearProgramView() override;
  bool ChoosingMirrorSource() const override;
  void MirrorSourceChosen(const std::string& name) override;
  void LoadChosenProgram(const std::string& entry) override;
  void ChosenProgramShown() override;
  void ShowBusy(bool busy) override;

  // EntryFrameHost.
  bool EntryFrameAllowed() const override;
  void EntryFrameOpening() override;
  void EntryFrameOpened() override;
  void EntryFrameClosed() override;
  // HotEditHost.
  void EnableSoftKey(int key, bool enabled) override;
  void SetHotEditSoftKeys(bool calculated, bool tts) override;
  void ShowHotEditMarks(const std::vector<int>& lines) override;
  Outcome SaveForHotEdit() override;
  bool OnlyTtsMode() const override { return switches_.OnlyTtsMode; }
  void KeepCurrentLineClear(const std::vector<QWidget*>& panes) override;
  HotEditController& hot_edit() { return *hot_edit_; }
  HotEditInfoPanel* hot_edit_info() const { return hot_edit_info_; }

  // UndoHost.
  bool UndoAllowed() const override;
  void ShowUndone(const Outcome& outcome) override { ShowEdited(outcome); }

 protected:
  void focusInEvent(QFocusEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildWidgets();
  void RegisterCommands();
  void RegisterEditCommands();
  bool EditAllowed() const;
  bool RecordsMayChange() const;
  void EndBlockAndHighlight();
  void MenuItemChosen(const std::string& id);
  bool MenuItemAvailable(std::string_view id) const;
  void ReportUnknownCommand(std::string_view name);
  void AfterPopup();
  void ViewKeyPress(QKeyEvent* e);
  void ViewKeyRelease(QKeyEvent* e);
  void StatusKeyEvent(int index, QKeyEvent* e);
  void ToggleDetailView();
  void EnableMenusForRecord();
  void FocusView();
  bool FileDialogVisible() const;
  bool InputFrameOpen() const;
  bool SaveIfChanged();
  void StartLoad(const std::string& entry);
  void EndReferenceShift();
  void ShowVersion();
  void ReportNotFound(const std::string& wanted);
  // The end of every command and load: the progress bar empties and the controller's link is
  // looked at again.
  void WorkEnded();
  // Watches the link's descriptor (again, when the link reconnected) and shows its state.
  void WatchController();
  void ControllerReadable();
  void ShowLinkState();
  // Before a program is closed (Close, Open, Exit): asks whether to save the changes. False
  // when the operator cancelled or the save failed: the program stays open and changed.
  bool SaveBeforeClose();
  void ShowKeyMap();
  void OutputOne(const std::string& name, const std::string& text);
  void AddOutputMessage(std::string_view name_key, const std::string& result);

  CommandEnv* context_;
  Program* program_;
  ViewState view_state_;
  StartSwitches switches_;
  OperatorDialogs* dialogs_;
  Twips twips_;
  ModeState mode_state_;
  CommandRegistry commands_;
  Navigation navigation_;
  KeyRows keys_;
  Menus menus_;
  DetailView details_;
  ProgramView* view_ = nullptr;
  SearchFrame* search_ = nullptr;
  InputFrame* input_ = nullptr;
  MessageListView* list_ = nullptr;
  StatusBar* status_ = nullptr;
  selDat* file_dialog_ = nullptr;
  KeyMapOverlay* key_map_ = nullptr;
  PendantKeys* pendant_ = nullptr;
  cZintraComm* client_ = nullptr;
  std::unique_ptr<ZintraOwner> owner_;
  QSocketNotifier* link_notifier_ = nullptr;
  int link_descriptor_ = -1;
  QWidget* input_frame_ = nullptr;
  QWidget* input_first_field_ = nullptr;
  QWidget* hot_edit_info_frame_ = nullptr;
  std::string last_search_text_;
  Clipboard clipboard_;
  std::unique_ptr<ManualShiftController> manual_shift_;
  std::unique_ptr<PathViewController> path_view_;
  std::unique_ptr<BlockChangeController> block_change_;
  std::unique_ptr<FileMirrorController> file_mirror_;
  std::unique_ptr<UndoController> undo_;
  std::unique_ptr<SoftLimitController> soft_limits_;
  std::unique_ptr<TcpBaseAdjustController> adjust_;
  HotEditInfoPanel* hot_edit_info_ = nullptr;
  std::unique_ptr<HotEditController> hot_edit_;
  ToolBaseLimits limits_{16, 16};
  int output_kind_ = 0;        // `Ausgabe_art`: 0 printer, 1 display, 2 file
  std::string output_folder_;  // `path_Str`, ending with "/" when set
  bool print_ok_ = true;       // `PrintOk`
  bool loading_ = false;
  bool busy_cursor_ = false;
  bool popup_open_ = false;
  bool popup_pending_ = false;  // a popup closed; its after-steps still to run
  bool ended_ = false;
  bool events_due_ = false;  // the next round of events during long work runs at once
  std::chrono::steady_clock::time_point last_events_;
};

}  // namespace velmora

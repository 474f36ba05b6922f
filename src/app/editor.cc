/*
 * Builds the frameless main window and wires its parts together: the program view, message list,
 * status bar, search and input frames, file dialog, pendant keys and the feature controllers. Most
 * wiring is done with callbacks set in BuildWidgets, so keys, menus and pendant events end in
 * command names run through commands_. EditorLoad attaches the controller client. WatchController
 * keeps a socket notifier on the client's event descriptor, and the progress callbacks let long
 * work redraw the window at a limited rate. Closing goes through EndProgram, which asks
 * SaveBeforeClose first, switches the server off and removes the temp folder.
 */
#include "app/editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

#include "app/file_mirror_controller.h"
#include "app/input_frame.h"
#include "app/key_codes.h"
#include "app/key_map_overlay.h"
#include "app/message_list_view.h"
#include "app/operator_dialogs.h"
#include "app/pendant_keys.h"
#include "app/program_view.h"
#include "app/qt_text.h"
#include "app/search_frame.h"
#include "app/status_bar.h"
#include "base/command_env.h"
#include "base/message_numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "commands/files/program_files.h"
#include "controller/zintra_comm.h"
#include "files/sel_dat.h"
#include "program/loader.h"
#include "program/program.h"

namespace velmora {
namespace {

constexpr int kWindowWidth = 9570;   // twips
constexpr int kWindowHeight = 7290;  // the soft-key row included
// The shortest time between two rounds of event processing during long work; 40 ms allows about 25
// rounds a second.
constexpr std::chrono::milliseconds kEventInterval{40};

QFont ProgramFont(const Twips& twips) {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // 190 twips converted to pixels at the window's scale.
  font.setPixelSize(twips.px(190));
  return font;
}

QFont WindowFont(const Twips& twips) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(twips.px(170));
  return font;
}

}  // namespace

Editor::Editor(CommandEnv& context, Program& program, StartSwitches switches,
               OperatorDialogs& dialogs, double scale)
    : context_(&context),
      program_(&program),
      switches_(switches),
      dialogs_(&dialogs),
      twips_(scale),
      navigation_(view_state_, *this),
      keys_(this, twips_),
      menus_(this),
      details_(this, twips_, ProgramFont(twips_)) {
  setObjectName(QStringLiteral("Editor"));
  setFont(WindowFont(twips_));
  setWindowTitle(QStringLiteral("Velmora"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // The size is fixed in twips, so the layout changes only with the scale factor passed in.
  setFixedSize(twips_.px(kWindowWidth), twips_.px(kWindowHeight));
  setFocusPolicy(Qt::StrongFocus);
  menus_.SetFont(font());
  BuildWidgets();
  // Commands are registered before on_registered is set, so each registration does not refresh the
  // menus on its own; the single Refresh below covers them all.
  RegisterCommands();
  commands_.on_unknown = [this](std::string_view name) { ReportUnknownCommand(name); };
  commands_.after_run = [this] { WorkEnded(); };
  menus_.available = [this](std::string_view id) { return MenuItemAvailable(id); };
  commands_.on_registered = [this] { menus_.Refresh(); };
  // Enables the menu items of the commands registered so far; any later registration refreshes
  // again through on_registered.
  menus_.Refresh();
}

Editor::~Editor() {
  // The shared context keeps its callbacks after the window is gone, and these callbacks capture
  // this, so they are cleared here.
  context_->messages.on_added = nullptr;
  context_->messages.on_cleared = nullptr;
  context_->progress.show = nullptr;
  context_->progress.process_events = nullptr;
  // The pendant is taken off the application's event filters.
  if (pendant_) qApp->removeEventFilter(pendant_);
}

void Editor::BuildWidgets() {
  view_ = new ProgramView(this, twips_);
  view_->setGeometry(twips_.rect(600, 400, 8940, 4500));
  list_ = new MessageListView(this, twips_);
  list_->setGeometry(twips_.rect(600, 4950, 8940, 1400));
  status_ = new StatusBar(this, twips_);
  search_ = new SearchFrame(this, twips_);
  input_ = new InputFrame(this, twips_);
  SetInputFrame(input_, input_->Box(0));
  file_dialog_ = new selDat(this, twips_.scale(), *context_, *this, switches_.ConnectSwitch);
  key_map_ = new KeyMapOverlay(this);
  pendant_ = new PendantKeys;
  // With the window as its parent, Qt deletes the pendant together with the window.
  pendant_->setParent(this);

  keys_.on_menu_key = [this](int i) { MenuKeyPressed(i); };
  keys_.on_soft_key = [this](int i) {
    SoftKeyPressed(i);
    // The pressed soft key loses its bold marking after its handler has run.
    keys_.SoftKey(i)->SetBold(false);
  };
  keys_.on_status_key = [this](int i) { StatusKeyPressed(i); };
  // The window filters the six left status keys itself.
  for (int i = 0; i < 6; ++i) keys_.StatKeyL(i)->installEventFilter(this);
  for (const KeyMapEntry& entry : PendantKeyMap())
    if (KeyButton* key = keys_.KeyOfCode(entry.code))
      key->setToolTip(QString::fromStdString(entry.name));

  view_->on_key_press = [this](QKeyEvent* e) { ViewKeyPress(e); };
  view_->on_key_release = [this](QKeyEvent* e) { ViewKeyRelease(e); };
  // A click first moves the cursor and is then handled like a Home key in the navigation.
  view_->on_click = [this] {
    navigation_.Clicked();
    navigation_.NavigationKey(vk::kHome, 0, InputFrameOpen());
  };
  view_->on_focus_in = [this] { view_->SetBackground(ProgramView::Colour::kCyan); };
  // Keys in the three detail boxes go to the navigation, just as keys in the view do.
  for (DetailBox* box : {details_.fold_text, details_.point_text, details_.motion_text}) {
    box->on_key_press = [this](QKeyEvent* e) {
      KeyCode k = KeyCodeOf(*e);
      navigation_.KeyPressed(k.code, k.shift);
    };
    box->on_key_release = [this](QKeyEvent* e) {
      KeyCode k = KeyCodeOf(*e);
      navigation_.KeyReleased(k.code, k.shift);
    };
  }
  manual_shift_ = std::make_unique<ManualShiftController>(*context_, *program_, *input_,
                                                          view_state_, mode_state_, *this);
  path_view_ = std::make_unique<PathViewController>(
      this, twips_.rect(5070, 400, 4470, 4500), twips_.rect(600, 400, 3150, 4500), *context_,
      *program_, view_state_, mode_state_, *input_,
      [this] {
        // hot_edit_ is created after the path view, so this callback checks it for null; while hot
        // edit is active its preview state wins over manual shift's.
        if (hot_edit_ && hot_edit_->active()) return hot_edit_->PreviewInputState();
        return manual_shift_->input_frame_state();
      },
      [this] {
        return FileSource{*context_, file_dialog_->folder()};
      });
  block_change_ = std::make_unique<BlockChangeController>(*this);
  file_mirror_ = std::make_unique<FileMirrorController>(*this);
  // The preview reads file_mirror_, so it is set only after the mirror controller exists.
  path_view_->SetMirrorPreview([this] { return file_mirror_->PendingMirror(); });
  undo_ = std::make_unique<UndoController>(*context_, *program_, menus_, *this);
  soft_limits_ = std::make_unique<SoftLimitController>(*this);
  adjust_ = std::make_unique<TcpBaseAdjustController>(*this, *dialogs_);
  hot_edit_info_ = new HotEditInfoPanel(this, twips_);
  SetHotEditInfoFrame(hot_edit_info_);
  hot_edit_ =
      std::make_unique<HotEditController>(*context_, *program_, *input_, view_state_, mode_state_,
                                          *this, *this, *hot_edit_info_, twips_);
  // Enter and Esc run the command of whichever of manual shift and hot edit is active; both are
  // tested in turn.
  input_->on_enter = [this] {
    if (manual_shift_->active()) commands_.Run("ApplyManualShift");
    if (hot_edit_->active()) commands_.Run("CalculateHotEdit");
  };
  input_->on_escape = [this] {
    if (manual_shift_->active()) commands_.Run("CancelManualShift");
    if (hot_edit_->active()) commands_.Run("CancelHotEdit");
  };
  input_->on_box_left = [this](int index) {
    if (manual_shift_->active()) manual_shift_->BoxLeft(index);
    if (hot_edit_->active()) hot_edit_->BoxLeft(index);
  };
  search_->text()->on_enter = [this] { SearchNext(); };
  search_->text()->on_escape = [this] { HideSearchFrame(); };

  list_->Attach(context_->messages);
  // Tab in the message list returns to the view, first highlighting the current line when the view
  // is shown.
  list_->on_tab = [this] {
    if (view_->isVisible()) HighlightCurrentLine();
    FocusView();
  };
  list_->after_added = [this](const MessageLine& line) {
    list_->setFocus();
    list_->update();
    // A new message takes the focus to the list; only messages that KeepsFocus names keep it
    // there.
    if (!MessageList::KeepsFocus(line.message_no)) FocusView();
  };

  menus_.on_chosen = [this](const std::string& id) { MenuItemChosen(id); };

  pendant_->on_key_down = [this](int code) { PendantKeyDown(code); };
  pendant_->on_key_up = [this](int code) { PendantKeyUp(code); };
  pendant_->on_repeat = [this](int code) { gu_StatkeyL(code); };
  pendant_->on_hux_key = [this](int code) { HuxKey(code); };
  pendant_->on_help = [this] { ShowKeyMap(); };
  pendant_->on_path_view = [this] { commands_.Run("TogglePathView"); };

  // Fills the view while a program loads; events_due_ makes the next progress call process events
  // at once.
  view_state_.show_early = [this](std::string_view text) {
    const bool drawing = view_->updatesEnabled();
    view_->AppendEarly(text);
    // The first screenful is complete: it is drawn at the next chance, not after the interval.
    if (!drawing && view_->updatesEnabled()) events_due_ = true;
  };
  view_state_.view_changed = [this] { view_->SetViewText(view_state_.ViewText); };
  context_->progress.show = [this](int percent) {
    if (file_dialog_->isVisible()) file_dialog_->DispProgress(percent);
    // The bar gets the percentage clamped to 0..100; the file dialog gets it unclamped.
    status_->progress()->setValue(std::clamp(percent, 0, 100));
  };
  // Long work (a load calls this once per record) lets the window draw and the progress bar
  // move a few dozen times a second; each round of events costs system calls, and thousands of
  // them made a large load several times slower.
  context_->progress.process_events = [this] {
    const auto now = std::chrono::steady_clock::now();
    // Returns early unless a round is due or 40 ms have passed. User input is excluded, so a key
    // press cannot start a command in the middle of the work.
    if (!events_due_ && now - last_events_ < kEventInterval) return;
    events_due_ = false;
    last_events_ = now;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
}

void Editor::EditorLoad(cZintraComm* client) {
  client_ = client;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    // Centred horizontally at the top of the available screen area; a window wider than the screen
    // starts at the screen's left edge.
    move(area.left() + std::max(0, (area.width() - width()) / 2), area.top());
  }
  pendant_->Start();
  ShowModeText();
  details_.fold_frame->setTitle(UiText(context_->AssistantText("Fold")));
  details_.data_frame->setTitle(UiText(context_->AssistantText("Dat")));
  std::error_code ignored;
  // Errors are ignored, so failing to create the temp folder does not stop the load.
  std::filesystem::create_directories(TempFolder(), ignored);
  for (int i = 0; i < 7; ++i) keys_.SoftKey(i)->setText(QString());
  for (int i : {0, 1, 4, 5}) keys_.StatKeyL(i)->setText(QString());
  keys_.MenueKey(6)->setText(QString());
  keys_.MenueKey(6)->setEnabled(false);
  // Clears any mode left over from before the load.
  mode_state_ = ModeState{};

  owner_ = std::make_unique<ZintraOwner>();
  // Keys sent by the controller go into the pendant as if they were pressed there.
  owner_->HuxKey = [this](int32_t code) { pendant_->ControllerKey(code); };
  owner_->SetInfoResult = [this](const std::string& text) { soft_limits_->InfoResult(text); };
  file_dialog_->Load(client_, owner_.get());
  // Starts watching the client's event descriptor now that client_ is set.
  WatchController();
  SetCaptions();
  if (context_->messages.ready()) {
    context_->AddMessage(context_->AssistantText("Load"), msg::kLoaded, "");
  } else {
    context_->messages.SetUp(1);
    keys_.MenueKey(7)->setEnabled(true);
  }
  file_dialog_->raise();
}

void Editor::ShowModeText() {
  const CommandEnv& c = *context_;
  status_->Panel(3)->setText(
      UiText(c.AssistantText("Editor") + " ( " +
             c.AssistantText(switches_.OnlyTtsMode ? "Bearbeiten" : "Setup") + " )"));
}

void Editor::SetCaptions() {
  auto text = [&](std::string_view key) { return context_->AssistantText(key); };
  auto caption = [&](int i, const std::string& s) { keys_.MenueKey(i)->setText(UiText(s)); };
  const std::string util = Trim(text("mnuUtil"));
  caption(0, Trim(text("mnuFile")));
  // The edit caption is cut to eight characters.
  caption(1, Trim(text("mnuEdit")).substr(0, 8));
  caption(2, util);
  caption(3, "&4 HotEdit");
  // Takes up to ten characters of the utilities caption after its first three. A caption of three
  // or fewer characters leaves only "&5 Ext.".
  caption(4, "&5 Ext." + (util.size() > 3 ? util.substr(3, 10) : std::string()));
  caption(5, Trim(text("mnuoption")));
  caption(7, Trim(text("mnuHelp")));
  menus_.SetCaptions(context_->language);
  // Captions that commands set by their language key are translated.
  auto translate = [&](KeyButton* key) {
    // Only non-empty captions are translated; their current text serves as the language key.
    if (!key->text().isEmpty())
      key->setText(UiText(context_->AssistantText(key->text().toStdString())));
  };
  for (int i = 2; i <= 6; ++i) translate(keys_.SoftKey(i));
  for (int i : {0, 1, 4}) translate(keys_.StatKeyL(i));
  list_->SetHeaders(context_->language);
}

void Editor::FocusView() {
  if (view_->isVisible()) view_->setFocus();
}

void Editor::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  FocusView();
}

void Editor::closeEvent(QCloseEvent* e) {
  // Any window close before the end is turned into EndProgram; if the save is refused, the window
  // stays open.
  if (!ended_) {
    e->ignore();
    EndProgram();
    return;
  }
  QWidget::closeEvent(e);
}

void Editor::YieldToHmi() {
  // Changing the window flag hides the window in Qt, so show() is needed before it is lowered.
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  show();
  lower();
}

void Editor::EndProgram() {
  if (ended_) return;
  // A refused save leaves ended_ false, so ending can be tried again later.
  if (!SaveBeforeClose()) return;
  if (client_) client_->ServerOff();
  WatchController();
  std::error_code ignored;
  std::filesystem::remove_all(TempFolder(), ignored);
  // ControllerReadable and WatchController both test ended_, so no controller event is read after
  // this point.
  ended_ = true;
  file_dialog_->hide();
  hide();
  if (on_end) on_end();
}

}  // namespace velmora

namespace velmora {

void Editor::WorkEnded() {
  // Runs after every command through commands_.after_run and sets the progress bar back to zero.
  status_->progress()->setValue(0);
  // Notifications that arrived while a command waited for an answer were queued without the
  // descriptor staying readable: they are handed on once the event loop runs again.
  if (client_) QTimer::singleShot(0, this, [this] { ControllerReadable(); });
}

void Editor::WatchController() {
  // The descriptor is -1 without a client or after the end; any change of descriptor replaces the
  // notifier.
  const int descriptor = client_ && !ended_ ? client_->EventDescriptor() : -1;
  if (descriptor != link_descriptor_ || (descriptor >= 0 && !link_notifier_)) {
    if (link_notifier_) {
      link_notifier_->setEnabled(false);
      // deleteLater is used because this can run from inside the notifier's own activated signal,
      // through ControllerReadable.
      link_notifier_->deleteLater();
      link_notifier_ = nullptr;
    }
    link_descriptor_ = descriptor;
    if (descriptor >= 0) {
      link_notifier_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
      connect(link_notifier_, &QSocketNotifier::activated, this, [this] { ControllerReadable(); });
    }
  }
  // While loading_ is set, the notifier stays disabled, so controller events wait until the load
  // is over.
  if (link_notifier_) link_notifier_->setEnabled(!loading_);
  ShowLinkState();
}

void Editor::ControllerReadable() {
  // Nothing is read without a client, during a load or after the end.
  if (!client_ || loading_ || ended_) return;
  client_->ProcessEvents();
  // Checked again after each read, since processing may change the client's descriptor or
  // connection.
  WatchController();
}

void Editor::ShowLinkState() {
  // Online needs both a connection and a valid event descriptor.
  const bool up = client_ && client_->ZintraIsConnected() && client_->EventDescriptor() >= 0;
  status_->link()->setText(UiText(context_->AssistantText(up ? "Online" : "Offline")));
  status_->link()->setProperty("linkUp", up);
}

}  // namespace velmora

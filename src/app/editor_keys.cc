// The key rows: pendant codes, menu keys and their popups, soft-key routing, status keys and
// the enabling states.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "app/copy_dialog.h"
#include "app/editor.h"
#include "app/file_mirror_controller.h"
#include "app/key_codes.h"
#include "app/program_view.h"
#include "app/search_frame.h"
#include "app/soft_key_routing.h"
#include "base/command_env.h"
#include "base/paths.h"
#include "commands/save/save_program.h"
#include "files/sel_dat.h"
#include "program/program.h"

namespace velmora {
namespace {

// Menu key i opens its popup at x = i * 1200 twips, so key 2 opens at 2400 twips, converted to
// pixels by `twips_.px`.
constexpr int kMenuKeyPitch = 1200;  // twips
constexpr int kPopupTop = 360;
// Key 7's popup is right-aligned: its left edge is the screen x of 8400 twips minus the popup's
// width.
constexpr int kHelpPopupRight = 8400;

// Status key pictures: up and down go on status keys 2 and 3, clear on 4, and details or listing
// on 5, toggled by `ToggleDetailView`.
constexpr Picture kUp{ImageList::kST, 1};
constexpr Picture kDown{ImageList::kST, 2};
constexpr Picture kDetails{ImageList::kST, 3};
constexpr Picture kListing{ImageList::kST, 4};
constexpr Picture kClear{ImageList::kST, 6};

}  // namespace

bool Editor::FileDialogVisible() const {
  return file_dialog_->isVisible();
}

// An entry frame counts as open only while the search frame is hidden. This flag goes to
// `NavigationKey` as its third argument.
bool Editor::InputFrameOpen() const {
  return input_frame_ && input_frame_->isVisible() && !search_->isVisible();
}

// `first_field` may be null; status key 4 and `ToggleDetailView` then focus the view or the
// details instead.
void Editor::SetInputFrame(QWidget* frame, QWidget* first_field) {
  input_frame_ = frame;
  input_first_field_ = first_field;
}

// ---- Pendant codes --------------------------------------------------------------------------

void Editor::PendantKeyDown(int code) {
  // Codes 113..119 become soft keys 0..6. Codes 120..127 become menu keys 0..7, but only when that
  // key is enabled. Codes 128..133 are shifted by 118 into `HuxKey`'s status range, so 128 becomes
  // 10, which is status key 0.
  if (code >= 113 && code <= 119) {
    SoftKeyPressed(code - 113);
  } else if (code >= 120 && code <= 127) {
    if (keys_.MenueKey(code - 120)->isEnabled()) MenuKeyPressed(code - 120);
  } else if (code >= 128 && code <= 133) {
    HuxKey(code - 118);
  }
}

// Releasing a soft or status key only clears its bold mark. Releasing a menu key ends the busy
// cursor and returns focus to the view, unless a popup is still open.
void Editor::PendantKeyUp(int code) {
  if (code >= 113 && code <= 119) {
    keys_.SoftKey(code - 113)->SetBold(false);
  } else if (code >= 120 && code <= 127) {
    ShowBusy(false);
    if (!popup_open_) FocusView();
  } else if (code >= 128 && code <= 133) {
    keys_.StatKeyL(code - 128)->SetBold(false);
  }
}

void Editor::HuxKey(int code) {
  // Key codes arriving while none of the application's windows is active are dropped.
  if (!QApplication::activeWindow()) return;
  // While the copy dialog asks for a name, the pendant's Enter is its Start.
  if (code == 13 && file_mirror_->copy_dialog()->isVisible()) {
    file_mirror_->copy_dialog()->StartCopy();
    return;
  }
  // Press codes are 10..15 for status keys and 30..36 for soft keys. The matching release codes
  // are 128 higher (138..143 and 158..164). A press on a disabled status key does nothing.
  if (code >= 10 && code <= 15) {
    KeyButton* key = keys_.StatKeyL(code - 10);
    if (!key->isEnabled()) return;
    key->SetBold(true);
    StatusKeyPressed(code - 10);
  } else if (code >= 138 && code <= 143) {
    KeyButton* key = keys_.StatKeyL(code - 138);
    if (key->isEnabled()) key->SetBold(false);
  } else if (code >= 30 && code <= 36) {
    SoftKeyPressed(code - 30);
  } else if (code >= 158 && code <= 164) {
    keys_.SoftKey(code - 158)->SetBold(false);
  }
}

void Editor::gu_StatkeyL(int code) {
  // Codes 100..150 pick a status key by tens: 100 is key 0, 130 is key 3, and 105 is also key 0 by
  // integer division. All other codes go to `HuxKey`.
  if (code >= 100 && code <= 150) {
    if (!QApplication::activeWindow()) return;
    const int index = code / 10 - 10;
    if (keys_.StatKeyL(index)->isEnabled()) StatusKeyPressed(index);
    return;
  }
  HuxKey(code);
}

// ---- Menu keys ------------------------------------------------------------------------------

// The Alt-digit mode opens a menu key whether or not the key is enabled; a disabled menu stays
// shut and the steps after a popup run alone.
void Editor::OpenMenuKey(int key) {
  if (key >= 0 && key < 8) MenuKeyPressed(key);
}

void Editor::MenuKeyPressed(int i) {
  // Status key 5 stays disabled while the popup is up; `AfterPopup` enables it again.
  keys_.StatKeyL(5)->setEnabled(false);
  navigation_.AltPending = false;
  if (navigation_.BlockMode) view_->SetBlockEmphasis(true);
  QMenu* popup = menus_.PopupOfKey(i);
  // With no popup, or a disabled one, the after-popup steps run at once.
  if (!popup || !popup->menuAction()->isEnabled()) {
    AfterPopup();
    return;
  }
  QPoint at = mapToGlobal(QPoint(twips_.px(i * kMenuKeyPitch), twips_.px(kPopupTop)));
  if (i == 7)
    at.setX(mapToGlobal(QPoint(twips_.px(kHelpPopupRight), 0)).x() - popup->sizeHint().width());
  popup_open_ = true;
  // An item chosen in the popup is triggered right after the popup hides; the steps after the
  // popup then run at the end of that command (MenuItemChosen), else here.
  connect(
      popup, &QMenu::aboutToHide, this,
      [this] {
        // The zero-delay timer lets a chosen item's command run first. If that command already ran
        // `AfterPopup`, `popup_pending_` is false and the steps do not repeat. The single-shot
        // connection keeps repeated openings from stacking up handlers.
        QTimer::singleShot(0, this, [this] {
          if (popup_pending_) AfterPopup();
        });
      },
      Qt::SingleShotConnection);
  popup_pending_ = true;
  popup->popup(at);
}

void Editor::AfterPopup() {
  popup_pending_ = false;
  popup_open_ = false;
  // When the popup closed without a command, the busy cursor ends, the view gets focus and
  // navigation receives an Escape. The flag is then reset for the next popup.
  if (!mode_state_.MenuCommandChosen) {
    ShowBusy(false);
    FocusView();
    navigation_.NavigationKey(vk::kEscape, 0, InputFrameOpen());
  }
  mode_state_.MenuCommandChosen = false;
  // Status key 5 serves a loaded program only: it comes back where it has its picture.
  keys_.StatKeyL(5)->setEnabled(keys_.StatKeyL(5)->picture().has_value());
}

// ---- Soft keys ------------------------------------------------------------------------------

void Editor::SoftKeyPressed(int i) {
  KeyButton* key = keys_.SoftKey(i);
  // A disabled key, or any key during a load, is ignored. The bold mark set here lasts until the
  // key's release code arrives.
  if (!key->isEnabled() || loading_) return;
  key->SetBold(true);
  // The enabled states of soft keys 3 and 4 are captured before routing, since the routed command
  // may change them.
  SoftKeyContext context{mode_state_, commands_, FileDialogVisible(), keys_.SoftKey(3)->isEnabled(),
                         keys_.SoftKey(4)->isEnabled()};
  RouteSoftKey(i, context);
}

void Editor::AdvanceStep() {
  int& step = mode_state_.StepCounter;
  // File mirroring runs steps 0..2 in order: destination, comment, then create. The counter
  // advances before the command runs, so from step 1 the command "ShowMirrorComment" runs and sees
  // step 2.
  if (mode_state_.FileMirrorActive() && step >= 0 && step <= 2) {
    static const char* const kNext[] = {"ShowMirrorDestination", "ShowMirrorComment",
                                        "CreateMirrorFile"};
    const char* command = kNext[step];
    ++step;
    commands_.Run(command);
    return;
  }
  // Point shift moves 0 to 1 (choose the file) and 1 to 2 (load it and set its keys). Step 2
  // executes the shift and stays at 2.
  if (mode_state_.PointShiftActive() && step >= 0 && step <= 2) {
    if (step == 0) {
      step = 1;
      commands_.Run("ShowFileToShiftChoice");
    } else if (step == 1) {
      step = 2;
      commands_.Run("LoadFileToShift");
      commands_.Run("ReferenceShiftProgramKeys");
    } else {
      commands_.Run("ExecuteReferenceShift");
    }
    return;
  }
  // With no step to advance, the forward soft key is disabled.
  keys_.SoftKey(4)->setEnabled(false);
}

void Editor::StepBack() {
  int& step = mode_state_.StepCounter;
  if (mode_state_.FileMirrorActive()) {
    // Only steps 1..3 go back, each running the command of the step before. From step 3 the
    // command "ShowMirrorComment" runs and the counter becomes 2. Entry 0 is never read.
    static const char* const kBack[] = {nullptr, "StartFileMirroring", "ShowMirrorDestination",
                                        "ShowMirrorComment"};
    if (step < 1 || step > 3) {
      keys_.SoftKey(3)->setEnabled(false);
      return;
    }
    const char* command = kBack[step];
    --step;
    commands_.Run(command);
    return;
  }
  if (mode_state_.PointShiftActive()) {
    // At step 0 the reference shift starts over and `PointShiftStep` resets. Steps 1 and 2 each go
    // back one, and step 2 also restores the file-choice soft keys.
    if (step == 0) {
      commands_.Run("StartReferenceShift");
      mode_state_.PointShiftStep = 0;
    } else if (step == 1) {
      step = 0;
      commands_.Run("ShowReferenceFileChoice");
    } else if (step == 2) {
      step = 1;
      commands_.Run("ShowFileToShiftChoice");
      SetSoftKeys({Picture{ImageList::kSK, 2}, std::nullopt, std::nullopt,
                   Picture{ImageList::k1, 2}, Picture{ImageList::k1, 3}, std::nullopt,
                   Picture{ImageList::k1, 1}});
    } else {
      keys_.SoftKey(4)->setEnabled(false);
    }
  }
}

// ---- Status keys ----------------------------------------------------------------------------

void Editor::StatusKeyPressed(int i) {
  const bool dialog = FileDialogVisible();
  switch (i) {
    case 0:
    case 1:
      // Status keys 0 and 1 focus the view, but not over the file dialog or the detail view.
      if (!dialog && !DetailViewShown()) view_->setFocus();
      return;
    case 2:
    case 3: {
      const bool up = i == 2;
      // In the adjust mode, the up and down keys move the highlight, even with the file dialog
      // shown. In the detail view they page the text; otherwise they move the current line.
      if (mode_state_.AdjustActive()) {
        commands_.Run(up ? "MoveHighlightUp" : "MoveHighlightDown");
        return;
      }
      if (dialog) return;
      if (DetailViewShown()) {
        navigation_.KeyPressed(up ? vk::kPrior : vk::kNext, 0);
        return;
      }
      view_->setFocus();
      navigation_.NavigationKey(up ? vk::kUp : vk::kDown, 0, InputFrameOpen());
      return;
    }
    case 4: {
      // Status key 4 clears the messages. It then focuses the entry frame's first field when that
      // frame is shown and enabled, or else the view if it is visible.
      context_->messages.Clear();
      const bool input = input_frame_ && input_frame_->isVisible() && input_frame_->isEnabled() &&
                         input_first_field_;
      if (input)
        input_first_field_->setFocus();
      else if (view_->isVisible())
        view_->setFocus();
      return;
    }
    case 5:
      ToggleDetailView();
      return;
    default:
      return;
  }
}

void Editor::ToggleDetailView() {
  const bool input = input_frame_ && input_frame_->isVisible();
  const bool input_ready = input && input_frame_->isEnabled() && input_first_field_;
  // Leaving the detail view turns disabled menu keys 0..3 back on. The restricted mode turns back
  // on only key 0, and key 3 only when no entry frame is open.
  if (DetailViewShown()) {
    details_.SetVisible(false);
    view_->show();
    keys_.StatKeyL(5)->SetPicture(kDetails);
    for (int k = 0; k <= 3; ++k) {
      if (keys_.MenueKey(k)->isEnabled()) continue;
      if (switches_.OnlyTtsMode && !(k == 0 || (k == 3 && !input))) continue;
      keys_.MenueKey(k)->setEnabled(true);
    }
    // With an entry frame open, the cursor status keys stay off and soft keys 0 and 6 come back.
    // Outside the restricted mode, Open, Close, hot edit and menu keys 1..3 stay locked while the
    // frame is open.
    if (input) {
      keys_.SoftKey(0)->setEnabled(true);
      keys_.SoftKey(6)->setEnabled(true);
      keys_.StatKeyL(2)->setEnabled(false);
      keys_.StatKeyL(3)->setEnabled(false);
      const int n = view_state_.CurrentLine;
      // The guard `n > 0` keeps record 0 from being read. Soft keys 2 and 3 are turned on only for
      // a circular motion record.
      const bool circ = n > 0 && program_->Record(n).MotionType == kCirc;
      if (circ) {
        keys_.SoftKey(2)->setEnabled(true);
        keys_.SoftKey(3)->setEnabled(true);
      }
      if (!switches_.OnlyTtsMode) {
        for (const char* id : {"mnuOpen", "mnuClose", "mnuHotBase", "mnuHotTCP", "mnuHotWorld"})
          menus_.SetEnabled(id, false);
        for (int k = 1; k <= 3; ++k) keys_.MenueKey(k)->setEnabled(false);
      }
    } else {
      keys_.SoftKey(6)->setEnabled(true);
    }
    if (hot_edit_info_frame_ && mode_state_.HotEditActive()) hot_edit_info_frame_->show();
    if (input_ready)
      input_first_field_->setFocus();
    else
      FocusView();
    return;
  }
  // Entering the detail view disables menu keys 1..3 and soft keys 0 and 6, and hides the hot edit
  // info pane. The up and down status keys page the details only when no entry frame is open.
  ShowDetails();
  view_->hide();
  details_.SetVisible(true);
  keys_.StatKeyL(5)->SetPicture(kListing);
  for (int k = 1; k <= 3; ++k) keys_.MenueKey(k)->setEnabled(false);
  if (!input) {
    keys_.StatKeyL(2)->setEnabled(true);
    keys_.StatKeyL(3)->setEnabled(true);
  }
  keys_.SoftKey(0)->setEnabled(false);
  keys_.SoftKey(6)->setEnabled(false);
  if (hot_edit_info_frame_) hot_edit_info_frame_->hide();
  if (input_ready)
    input_first_field_->setFocus();
  else
    details_.fold_text->setFocus();
}

// Keyboard keys on a focused status key.
void Editor::StatusKeyEvent(int index, QKeyEvent* e) {
  const KeyCode k = KeyCodeOf(*e);
  // Key releases always go to navigation; key presses go there only for the listed keys.
  if (e->type() == QEvent::KeyRelease) {
    navigation_.KeyReleased(k.code, k.shift);
    return;
  }
  switch (k.code) {
    case vk::kShift:
    case vk::kEscape:
    case vk::kPrior:
    case vk::kNext:
    case vk::kEnd:
    case vk::kHome:
      navigation_.KeyPressed(k.code, k.shift);
      break;
    case vk::kBack:
      DeleteBlock();
      // Backspace deletes the block. Setting this flag makes the next `AfterPopup` skip its Escape
      // and refocus.
      mode_state_.MenuCommandChosen = true;
      break;
    default:
      break;
  }
  // Each key press on status key 1, other than Shift, swaps the view's background between cyan and
  // silver, unless the file dialog is shown.
  if (index == 1 && k.code != vk::kShift && !FileDialogVisible())
    view_->SetBackground(view_->background() == ProgramView::Colour::kCyan
                             ? ProgramView::Colour::kSilver
                             : ProgramView::Colour::kCyan);
}

bool Editor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    // Key events on the six status keys are consumed here, so the buttons themselves never handle
    // them.
    for (int i = 0; i < 6; ++i) {
      if (watched != keys_.StatKeyL(i)) continue;
      StatusKeyEvent(i, static_cast<QKeyEvent*>(event));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Entry frames ---------------------------------------------------------------------------

bool Editor::EntryFrameAllowed() const {
  return program_->loaded() && !loading_ && view_state_.CurrentLine >= 1;
}

void Editor::EntryFrameOpening() {
  // The search frame must close first, because `InputFrameOpen` reads false while it is visible.
  if (search_->isVisible()) HideSearchFrame();
  ShowModeText();
}

void Editor::EntryFrameOpened() {
  // Entry frame soft keys are cancel on 0 and OK on 6, with only Exit left among the utility
  // items.
  SetSoftKeys({Picture{ImageList::kSK, 2}, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
               std::nullopt, Picture{ImageList::kSK, 1}});
  SetUtilityKeys({"mnuExit"});
}

void Editor::EntryFrameClosed() {
  ShowModeText();
  if (switches_.OnlyTtsMode) {
    // The restricted mode goes back to its own keys: hot edit and the cursor keys, no pictures.
    SetRestrictedKeys();
  } else {
    SetSoftKeys({std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                 Picture{ImageList::k1, 1}});
    SetProgramKeys();
    // The program keys alone leave the hot edit limits item as it was, so it is turned on
    // explicitly here.
    menus_.SetEnabled("mnuHotLimits", true);
  }
  FocusView();
  EndBlockAndHighlight();
}

void Editor::EnableSoftKey(int key, bool enabled) {
  keys_.SoftKey(key)->setEnabled(enabled);
}

void Editor::SetHotEditSoftKeys(bool calculated, bool tts) {
  const Picture cancel{ImageList::kSK, 2}, ok{ImageList::kSK, 1};
  const Picture old_values{ImageList::k1, 2}, new_values{ImageList::k1, 3};
  // A calculated correction swaps the cancel picture on soft key 0 for another one. In the TTS
  // case soft key 2 shows the new-values picture as well.
  if (calculated) {
    SetSoftKeys({Picture{ImageList::kSK, 4}, std::nullopt, std::nullopt, old_values, new_values,
                 std::nullopt, ok});
  } else if (tts) {
    SetSoftKeys({cancel, std::nullopt, new_values, old_values, new_values, std::nullopt, ok});
  } else {
    SetSoftKeys({cancel, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, ok});
  }
}

void Editor::ShowHotEditMarks(const std::vector<int>& lines) {
  std::vector<std::pair<int, int>> ranges;
  // Lines outside 1..LineCount, and records with no visible text, get no mark.
  for (int line : lines) {
    if (line < 1 || line > program_->LineCount()) continue;
    const LineRecord& record = program_->Record(line);
    if (record.ViewLength > 0) ranges.emplace_back(record.ViewStart, record.ViewLength);
  }
  view_->SetMarks(ranges);
}

void Editor::KeepCurrentLineClear(const std::vector<QWidget*>& panes) {
  // The band is the cursor's row across the full window width. If any pane overlaps it, every pane
  // moves 4 px below it, using the tallest pane's height. For example, with a line at rows
  // 200..219, a pane height of 150 and the status bar at 300, the panes would end at 373, which is
  // past 300. They then go to max(area_top, 200 - 4 - 150 = 46).
  const QRect cursor = view_->cursorRect();
  const QPoint at = view_->viewport()->mapTo(this, cursor.topLeft());
  const QRect line(0, at.y(), width(), cursor.height());
  // The panes may stand over the view and the message list, down to the status bar.
  const int area_top = view_->mapTo(this, QPoint(0, 0)).y();
  const int area_bottom = status_->geometry().top();
  int height = 0;
  bool covered = false;
  for (QWidget* pane : panes) {
    height = std::max(height, pane->height());
    covered = covered || pane->geometry().intersects(line);
  }
  if (!covered) return;
  int top = line.bottom() + 4;
  if (top + height > area_bottom) top = std::max(area_top, line.top() - 4 - height);
  for (QWidget* pane : panes) pane->move(pane->x(), top);
}

Outcome Editor::SaveForHotEdit() {
  // The save uses the file dialog's folder and the temporary folder, and passes the busy cursor
  // through a callback.
  SaveEnvironment env{*context_,    file_dialog_->folder(),
                      TempFolder(), switches_.OnlyTtsMode,
                      dialogs_,     [this](bool busy) { ShowBusy(busy); }};
  return velmora::SaveProgram(*program_, env);
}

// ---- Enabling states ------------------------------------------------------------------------

void Editor::SetSoftKeys(const SoftKeyPictures& pictures) {
  keys_.SetSoftKeys(pictures);
}

void Editor::SetNoProgramKeys(ItemIds items) {
  // Extra `items` are enabled after this list, so they add to the no-program state.
  for (const char* id : {"mnuOpen", "mnuSave", "mnuClose", "mnuEdit", "mnuUtil", "mnuHotEdit"})
    menus_.SetEnabled(id, false);
  for (const char* id : {"mnuPrint", "mnuExit", "mnuFileMirror", "mnuExtUtil"})
    menus_.SetEnabled(id, true);
  // Menu keys 0 and 6 are not changed here. Status keys 2, 3 and 5 lose their pictures and are
  // disabled.
  for (int k : {1, 2, 3, 4}) keys_.MenueKey(k)->setEnabled(false);
  for (int k : {5, 7}) keys_.MenueKey(k)->setEnabled(true);
  for (int k : {2, 3, 5}) keys_.SetStatusKey(k, false, std::nullopt);
  for (std::string_view id : items) menus_.SetEnabled(id, true);
}

void Editor::SetProgramKeys(ItemIds items) {
  // Extra `items` are disabled after this list, so they take away from the program state.
  for (const char* id : {"mnuOpen", "mnuPrint", "mnuSave", "mnuClose", "mnuExit", "mnuEdit",
                         "mnuUtil", "mnuHotEdit", "mnuoption"})
    menus_.SetEnabled(id, true);
  for (const char* id : {"mnuFileMirror", "mnuExtUtil"}) menus_.SetEnabled(id, false);
  for (int k : {1, 2, 3}) keys_.MenueKey(k)->setEnabled(true);
  keys_.MenueKey(4)->setEnabled(false);
  keys_.SetStatusKey(2, true, kUp);
  keys_.SetStatusKey(3, true, kDown);
  // Status key 5's picture matches whichever view is currently shown.
  keys_.SetStatusKey(5, true, DetailViewShown() ? kListing : kDetails);
  keys_.SetStatusKey(4, true, kClear);
  keys_.SoftKey(0)->setEnabled(true);
  keys_.SoftKey(0)->show();
  for (std::string_view id : items) menus_.SetEnabled(id, false);
}

void Editor::SetRestrictedKeys() {
  // The restricted mode is the program state without Open, Close and hot TCP, and without menu
  // keys 1 and 2. Hot edit in BASE and WORLD and its limits are turned on.
  SetProgramKeys({"mnuOpen", "mnuClose", "mnuHotTCP"});
  for (const char* id : {"mnuHotBase", "mnuHotWorld", "mnuHotLimits"}) menus_.SetEnabled(id, true);
  keys_.MenueKey(1)->setEnabled(false);
  keys_.MenueKey(2)->setEnabled(false);
  // An empty picture set clears all soft keys.
  SetSoftKeys({});
}

void Editor::SetUtilityKeys(ItemIds items) {
  for (const char* id :
       {"mnuOpen", "mnuSave", "mnuClose", "mnuExit", "mnuEdit", "mnuUtil", "mnuHotEdit"})
    menus_.SetEnabled(id, false);
  for (const char* id : {"mnuFileMirror", "mnuExtUtil"}) menus_.SetEnabled(id, true);
  for (int k : {1, 2, 3}) keys_.MenueKey(k)->setEnabled(false);
  // Menu key 4 is enabled only in this utility state. Extra `items` add to the enabled ones.
  keys_.MenueKey(4)->setEnabled(true);
  for (int k : {2, 3, 5}) keys_.SetStatusKey(k, false, std::nullopt);
  for (std::string_view id : items) menus_.SetEnabled(id, true);
}

}  // namespace velmora

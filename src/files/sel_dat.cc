/*
 * The file selection dialog, built once and hidden until Load or Activate shows it. Load picks the
 * start folder (the controller's root, else the user program folder, else the working directory),
 * attaches the controller and fills the list. ReadFileList decides layout and source from
 * IsConnected: the controller's programs (which also refill program_paths_, used for the info
 * line) or the ".src" files of folder_ minus the standard files. OK, Enter or a double click runs
 * OkBtn_Click, which hands the chosen entry to the host, either as mirror source or as program to
 * load, and hides the dialog.
 */
#include "files/sel_dat.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "base/command_env.h"
#include "base/environment.h"
#include "base/paths.h"
#include "base/profile.h"
#include "base/strings.h"
#include "commands/files/program_files.h"
#include "controller/controller_link.h"
#include "controller/zintra_comm.h"
#include "files/path_no_case.h"

namespace velmora {
namespace {

// The background is grey normally and cyan while the focus is inside the dialog (FocusChanged).
const QColor kGrey(192, 192, 192);
const QColor kCyan(0, 255, 255);
constexpr int kTitleHeight = 300;  // twips of the caption bar
// 75 bars at 100 percent, matching DispProgress's factor 0.75.
constexpr int kProgressBars = 75;  // vertical bars of a full progress label

// Language texts and program names are Windows-1252 bytes.
QString Q(std::string_view cp1252) {
  return QString::fromStdString(Cp1252ToUtf8(cp1252));
}
// Gives UTF-8; callers that need Windows-1252 bytes pass the result through Utf8ToCp1252.
std::string S(const QString& text) {
  return text.toStdString();
}

// `MakeSingleFileName`: the text before the first ".".
std::string BeforeDot(std::string_view name) {
  // Without a dot find gives npos and the whole name is kept; "PICK.SRC" gives "PICK".
  return std::string(name.substr(0, name.find('.')));
}

bool IsNavigationKey(int key) {
  return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Left ||
         key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

std::filesystem::path UserProgramFolder() {
  return ProgramFolder() / "programs";
}

selDat::selDat(QWidget* window, double scale, CommandEnv& context, FileDialogHost& host,
               bool connect_switch)
    : QFrame(window),
      context_(&context),
      host_(&host),
      connect_switch_(connect_switch),
      scale_(scale) {
  setObjectName(QStringLiteral("selDat"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);
  // At scale 1 the 6270 twips width becomes 418 px and the 3900 twips height 260 px.
  setGeometry(px(1700), px(800), px(6270), px(3600 + kTitleHeight));
  QPalette grey = palette();
  grey.setColor(QPalette::Window, kGrey);
  setPalette(grey);

  QFont bold = font();
  bold.setBold(true);
  title_ = new QLabel(this);
  // Inset by 2 px on each side, the frame's line width.
  title_->setGeometry(2, 2, px(6270) - 4, px(kTitleHeight) - 2);
  title_->setAutoFillBackground(true);
  QPalette title = title_->palette();
  title.setColor(QPalette::Window, QColor(0, 0, 128));
  title.setColor(QPalette::WindowText, Qt::white);
  title_->setPalette(title);
  title_->setFont(bold);
  title_->setIndent(px(60));

  file_list_ = new QListWidget(this);
  file_list_->setObjectName(QStringLiteral("FileListe"));
  // The widget sorts its rows itself; gu_src_files_ keeps the order in which names were added, so
  // the two need not match.
  file_list_->setSortingEnabled(true);
  dir_box_ = new QListWidget(this);
  dir_box_->setObjectName(QStringLiteral("dirBox"));
  drv_box_ = new QComboBox(this);
  drv_box_->setObjectName(QStringLiteral("drvBox"));
  folder_label_ = new QLabel(this);
  folder_label_->setObjectName(QStringLiteral("dirLabel"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("okBtn"));
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("InfoLbl"));
  info_->setFont(bold);
  progress_ = new QLabel(this);
  progress_->setObjectName(QStringLiteral("ProgressLbl"));
  progress_->setFont(bold);
  // A single-shot timer so the list takes the focus 100 ms after Load shows the dialog, and only
  // if it is still visible then.
  malvo_timer_ = new QTimer(this);
  malvo_timer_->setInterval(100);
  malvo_timer_->setSingleShot(true);

  // Index 0 is always "/", the entry the drive box falls back to when a drive cannot be opened.
  for (const char* place : {"/"}) drv_box_->addItem(QString::fromLatin1(place));
  if (const std::string home = CurrentEnvironment().home; !home.empty())
    drv_box_->addItem(QString::fromLocal8Bit(home.c_str()));
  for (const char* mounts : {"/media", "/mnt"}) {
    std::error_code error;
    // A missing or unreadable mount folder leaves the iterator at its end, so it adds nothing.
    for (const auto& entry : std::filesystem::directory_iterator(mounts, error))
      if (entry.is_directory(error)) drv_box_->addItem(QString::fromStdString(entry.path()));
  }

  connect(file_list_, &QListWidget::itemClicked, this, [this] { ShowProgramPath(); });
  // Only while OK is enabled, so a double click during a running load does nothing.
  connect(file_list_, &QListWidget::itemDoubleClicked, this, [this] {
    if (ok_->isEnabled()) OkBtn_Click();
  });
  connect(ok_, &QPushButton::clicked, this, [this] { OkBtn_Click(); });
  // Each folder item carries its full path in UserRole, ".." its parent's.
  connect(dir_box_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    SetFolder(item->data(Qt::UserRole).toString().toStdString());
  });
  connect(drv_box_, &QComboBox::activated, this, [this](int index) {
    // A drive that cannot be opened gives the drive of the folder back.
    if (!SetFolder(S(drv_box_->itemText(index)))) drv_box_->setCurrentIndex(0);
  });
  connect(malvo_timer_, &QTimer::timeout, this, [this] {
    if (isVisible()) file_list_->setFocus();
  });
  // Application-wide; FocusChanged reacts only when the focus crosses the dialog's border.
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { FocusChanged(now); });
  // The filter on these four children handles Enter, Esc and the navigation keys.
  for (QWidget* w : std::initializer_list<QWidget*>{file_list_, dir_box_, drv_box_, ok_})
    w->installEventFilter(this);
  LayOut(false);
  hide();
}

int selDat::px(int twips) const {
  // 300 twips at scale 1.5 give 300 / 15 x 1.5 = 30 px.
  return static_cast<int>(std::lround(twips / 15.0 * scale_));
}

// Offsets are measured below the caption bar; connected, the drive box, folder label and folder
// box are hidden and the list moves to the middle.
void selDat::LayOut(bool connected) {
  const int top = kTitleHeight;
  auto place = [&](QWidget* w, int left, int y, int width, int height) {
    w->setGeometry(px(left), px(top + y), px(width), px(height));
  };
  if (connected) {
    place(file_list_, 1600, 100, 3000, 2400);
    place(info_, 300, 2550, 4200, 400);
  } else {
    place(drv_box_, 100, 100, 2600, 330);
    place(folder_label_, 100, 470, 2600, 280);
    place(dir_box_, 100, 780, 2600, 1720);
    place(file_list_, 2850, 100, 3250, 2400);
    place(info_, 100, 2550, 4400, 400);
  }
  drv_box_->setVisible(!connected);
  dir_box_->setVisible(!connected);
  folder_label_->setVisible(!connected);
  place(ok_, 4700, 2570, 1400, 400);
  place(progress_, 100, 3020, 6000, 330);
  file_list_->show();
}

void selDat::Load(cZintraComm* client, ZintraOwner* owner) {
  client_ = client;
  host_->FileDialogShown();
  title_->setText(Q(context_->AssistantText("SelDatFrm")));
  // A second Load keeps the folder of the first when the controller folder is not found, since the
  // fallbacks below run only while folder_ is empty.
  if (auto root = ResolveFolderNoCase(ControllerRootFolder())) SetFolder(*root);
  // Without the controller's folder: the user's own program folder, never the shipped demo
  // programs (a save there would overwrite them).
  if (folder_.empty()) {
    std::error_code error;
    // If the folder cannot be created, SetFolder refuses it and the working directory is tried
    // next.
    std::filesystem::create_directories(UserProgramFolder(), error);
    SetFolder(UserProgramFolder());
  }
  if (folder_.empty()) {
    std::error_code error;
    SetFolder(std::filesystem::current_path(error));
  }
  progress_->clear();
  // ChosenEntry stays empty until OK is pressed again.
  chosen_entry_.clear();
  // Attached before ReadFileList, because the layout and the list's source depend on IsConnected.
  if (client_) AttachController(*context_, *client_, owner);
  ReadFileList();
  show();
  raise();
  malvo_timer_->start();
}

bool selDat::IsConnected() const {
  return client_ && client_->ZintraIsConnected();
}

void selDat::Activate() {
  show();
  raise();
  progress_->clear();
  // A current row is preselected so Enter works at once.
  if (IsConnected() && file_list_->count() > 0 && !file_list_->currentItem())
    file_list_->setCurrentRow(0);
  // Without connect_switch_ each activation goes back to the controller's R1 folder when it
  // exists.
  if (!connect_switch_) {
    if (auto start = ResolveFolderNoCase(ControllerRootFolder() + "\\ROBOTER\\NOXA\\R1"))
      SetFolder(*start);
  }
  file_list_->setFocus();
}

bool selDat::SetFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // False for an empty path or one that is no folder; folder_ and both boxes then stay as they
  // were.
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return false;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
  if (error) canonical = folder;
  // An unchanged folder is not read again but still counts as success.
  if (canonical == folder_) return true;
  folder_ = canonical;
  FillFolderBox();
  ReadFileList();
  return true;
}

void selDat::FillFolderBox() {
  dir_box_->clear();
  folder_label_->setText(QString::fromStdString(folder_.string()));
  folder_label_->setToolTip(folder_label_->text());
  // For "/" parent_path is "/" again, so the root check is what leaves ".." out there.
  if (folder_.has_parent_path() && folder_ != folder_.root_path()) {
    auto* up = new QListWidgetItem(QStringLiteral(".."), dir_box_);
    up->setData(Qt::UserRole, QString::fromStdString(folder_.parent_path().string()));
  }
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
    if (entry.is_directory(error)) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  for (const auto& f : folders) {
    auto* item = new QListWidgetItem(QString::fromStdString(f.filename().string()), dir_box_);
    item->setData(Qt::UserRole, QString::fromStdString(f.string()));
  }
}

void selDat::ReadStandardFiles() {
  standard_files_ = velmora::ReadStandardFiles();
}

// The ".src" files of the folder (`fileBox`), in name order.
std::vector<std::string> selDat::DiskEntries() const {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::string name = entry.path().filename().string();
    // Case-insensitive suffix: "Pick.SRC" is kept, a file named just ".src" is not.
    if (name.size() > 4 && EqualsNoCase(name.substr(name.size() - 4), ".src"))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void selDat::ReadFileList() {
  file_list_->clear();
  gu_src_files_.clear();
  ReadStandardFiles();
  // Read once so the layout and the list's source agree.
  const bool connected = IsConnected();
  LayOut(connected);
  std::vector<std::string> names;
  if (connected) {
    names = ControllerEntries();
  } else {
    for (const std::string& entry : DiskEntries()) {
      // A disk entry is hidden when its name before the dot matches a standard file, ignoring
      // case; only when standard files exist, also any name starting with "$" or containing
      // ".DAT". Indexing entry[0] is in range because DiskEntries keeps only names longer than
      // four characters.
      const std::string base = ToUpper(BeforeDot(entry));
      bool standard = std::any_of(standard_files_.begin(), standard_files_.end(),
                                  [&](const std::string& s) { return ToUpper(s) == base; });
      if (!standard_files_.empty() && (entry[0] == '$' || Contains(ToUpper(entry), ".DAT")))
        standard = true;
      if (!standard) names.push_back(entry);
    }
  }
  for (const std::string& name : names) {
    file_list_->addItem(Q(name));
    gu_src_files_.push_back(name);
  }
  file_list_->update();
}

std::vector<std::string> selDat::ReadFileList_gu() {
  // The names of the folder the dialog shows (or of the controller), all of them.
  if (IsConnected()) return ControllerEntries();
  return DiskEntries();
}

void selDat::ShowProgramPath() {
  QListWidgetItem* item = file_list_->currentItem();
  if (!item) return;
  // Item "Pick.src" gives "\PICK.SRC"; the first program path containing it, ignoring case, is
  // shown, otherwise the info line stays empty.
  const std::string wanted = ToUpper("\\" + BeforeDot(Utf8ToCp1252(S(item->text()))) + ".SRC");
  info_->clear();
  for (const std::string& path : program_paths_) {
    if (Contains(ToUpper(path), wanted)) {
      info_->setText(Q(path));
      break;
    }
  }
  info_->show();
}

void selDat::DispProgress(int percent) {
  // 40 percent gives 30 bars, 200 percent is clamped to 75 and a negative value to 0.
  const int wanted = std::clamp(static_cast<int>(std::lround(percent * 0.75)), 0, kProgressBars);
  QString bars = progress_->text();
  // A lower percent never shortens the label; only Load and Activate clear it.
  if (bars.size() >= wanted) return;
  bars.append(QString(wanted - bars.size(), QLatin1Char('|')));
  progress_->setText(bars);
}

void selDat::OkBtn_Click() {
  // Disabled while the choice is handled, so Enter and double clicks are ignored meanwhile.
  ok_->setEnabled(false);
  host_->ClearProgramView();
  QListWidgetItem* item = file_list_->currentItem();
  if (item && !item->text().isEmpty()) {
    // Back to Windows-1252, the form the names had before Q converted them.
    std::string entry = Utf8ToCp1252(S(item->text()));
    chosen_name_ = BeforeDot(entry);
    chosen_entry_ = entry;
  } else {
    chosen_entry_.clear();
  }
  // Without a selection OK is simply re-enabled; the cleared program view stays cleared.
  if (chosen_entry_.empty()) {
    ok_->setEnabled(true);
    return;
  }
  host_->ShowBusy(true);
  info_->setText(Q(context_->AssistantText("LoadFile")));
  info_->show();
  ok_->setText(Q(context_->AssistantText("Load")));
  // As mirror source only the name before the dot is passed, and no program is loaded.
  if (host_->ChoosingMirrorSource()) {
    host_->ShowBusy(false);
    info_->clear();
    hide();
    ok_->setText(QStringLiteral("OK"));
    ok_->setEnabled(true);
    host_->MirrorSourceChosen(chosen_name_);
    return;
  }
  host_->LoadChosenProgram(chosen_entry_);
  host_->ShowBusy(false);
  ok_->setEnabled(true);
  ok_->setText(QStringLiteral("OK"));
  info_->clear();
  hide();
  host_->ChosenProgramShown();
}

void selDat::EscRule(int key) {
  if (key != Qt::Key_Escape) return;
  hide();
  host_->FileDialogEscaped();
}

bool selDat::eventFilter(QObject* watched, QEvent* event) {
  // Only key events are handled; all others go on to QFrame.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
    return QFrame::eventFilter(watched, event);
  auto* key_event = static_cast<QKeyEvent*>(event);
  const int key = key_event->key();
  // A key release is never consumed; after a navigation key has moved the list, the info line
  // shows the new row's path.
  if (event->type() == QEvent::KeyRelease) {
    if (watched == file_list_ && IsNavigationKey(key)) ShowProgramPath();
    return false;
  }
  if (watched == file_list_) {
    if (IsEnter(key) && ok_->isEnabled()) OkBtn_Click();
    EscRule(key);
    // Enter and Esc are consumed here so the list widget does not also act on them.
    return IsEnter(key) || key == Qt::Key_Escape;
  }
  if (watched == dir_box_) {
    if (IsEnter(key) && dir_box_->currentItem())
      SetFolder(S(dir_box_->currentItem()->data(Qt::UserRole).toString()));
    EscRule(key);
    return IsEnter(key) || key == Qt::Key_Escape;
  }
  // On the drive box and the OK button only Esc is consumed; Enter reaches the button.
  EscRule(key);
  return key == Qt::Key_Escape;
}

void selDat::FocusChanged(QWidget* now) {
  // No focus widget (the focus left the application) counts as outside; the palette and
  // FileDialogFocused react only to a change.
  const bool inside = now && isAncestorOf(now);
  if (inside == has_focus_) return;
  has_focus_ = inside;
  QPalette p = palette();
  p.setColor(QPalette::Window, inside ? kCyan : kGrey);
  setPalette(p);
  if (inside) host_->FileDialogFocused();
}

std::vector<std::string> selDat::ControllerEntries() {
  std::vector<std::string> names;
  // Cleared first so program_paths_ holds only the paths of this read.
  program_paths_.clear();
  GetUserFiles(FileSource{*context_, folder_}, names, &program_paths_);
  return names;
}

}  // namespace velmora

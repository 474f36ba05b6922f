/*
 * Turns PC keyboard function keys and controller pendant codes into pendant key callbacks.
 * PendantKeyMap builds its table once, on first use. The event filter that Start installs for the
 * whole application looks up every key press and release in that table. ControllerKey feeds
 * controller codes into the same callbacks. Plain F1 and F2 are taken before the table is
 * searched.
 */
#include "app/pendant_keys.h"

#include <QApplication>
#include <QKeyEvent>

namespace velmora {
namespace {

constexpr int kFirstSoftKey = 113;
constexpr int kFirstMenuKey = 120;
constexpr int kFirstStatusKey = 128;
constexpr int kLastStatusKey = 133;

std::vector<KeyMapEntry> BuildKeyMap() {
  std::vector<KeyMapEntry> map;
  static const char* const kF[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                   "F7", "F8", "F9", "F10", "F11", "F12"};
  // Example: i = 2 maps F7 to soft key code 115 with the name F7.
  for (int i = 0; i < 7; ++i)
    map.push_back({Qt::Key_F5 + i, Qt::NoModifier, kFirstSoftKey + i, kF[4 + i]});
  for (int i = 0; i < 8; ++i)
    map.push_back(
        {Qt::Key_F1 + i, Qt::ShiftModifier, kFirstMenuKey + i, std::string("Shift+") + kF[i]});
  for (int i = 0; i < 6; ++i)
    map.push_back(
        {Qt::Key_F1 + i, Qt::ControlModifier, kFirstStatusKey + i, std::string("Ctrl+") + kF[i]});
  return map;
}

const KeyMapEntry* Find(const QKeyEvent& e) {
  // Only Shift, Control and Alt are compared, so other modifiers do not stop a match; no entry
  // carries Alt, so any Alt combination matches nothing.
  const Qt::KeyboardModifiers mods =
      e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  for (const KeyMapEntry& entry : PendantKeyMap())
    if (entry.qt_key == e.key() && entry.modifiers == mods) return &entry;
  return nullptr;
}

}  // namespace

const std::vector<KeyMapEntry>& PendantKeyMap() {
  static const std::vector<KeyMapEntry> map = BuildKeyMap();
  return map;
}

std::string KeyboardNameOf(int code) {
  for (const KeyMapEntry& entry : PendantKeyMap())
    if (entry.code == code) return entry.name;
  return {};
}

void PendantKeys::Start() {
  // started_ makes repeated calls do nothing, so the filter is installed once.
  if (started_) return;
  started_ = true;
  qApp->installEventFilter(this);
}

void PendantKeys::ControllerKey(int code) {
  // Codes 113..133 are delivered as a down immediately followed by an up; every other code goes to
  // on_hux_key.
  if (code >= kFirstSoftKey && code <= kLastStatusKey) {
    if (on_key_down) on_key_down(code);
    if (on_key_up) on_key_up(code);
    return;
  }
  if (on_hux_key) on_hux_key(code);
}

bool PendantKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
    return QObject::eventFilter(watched, event);
  // A modal question has the operator's keys to itself.
  if (QApplication::activeModalWidget()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Releases and auto-repeats of F1 and F2 are consumed without a call, so each press reaches its
  // handler once. F2 passes through to the map when no on_path_view handler is set.
  if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && on_help) on_help();
    return true;
  }
  if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier && on_path_view) {
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) on_path_view();
    return true;
  }
  const KeyMapEntry* entry = Find(*key);
  if (!entry) return false;
  const int code = entry->code;
  if (event->type() == QEvent::KeyPress) {
    if (!key->isAutoRepeat()) {
      if (on_key_down) on_key_down(code);
    } else if (code >= kFirstStatusKey && on_repeat) {
      on_repeat((code - kFirstStatusKey + 10) * 10);
    }
  } else if (!key->isAutoRepeat() && on_key_up) {
    on_key_up(code);
  }
  // Every mapped key is consumed, whether or not a handler is set.
  return true;
}

}  // namespace velmora

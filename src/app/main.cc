// velmora: the desktop application.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "app/editor.h"
#include "app/operator_dialogs.h"
#include "app/single_instance.h"
#include "app/twips.h"
#include "base/command_env.h"
#include "base/environment.h"
#include "base/language.h"
#include "base/paths.h"
#include "base/process_list.h"
#include "controller/zintra_comm.h"
#include "program/program.h"

int main(int argc, char** argv) {
  using namespace velmora;
  InstallEnvironment(ReadProcessEnvironment());
  // The version is answered before anything of the window or the desktop is needed.
  if (argc == 2 && (std::string(argv[1]) == "--version" || std::string(argv[1]) == "-V")) {
    std::printf("velmora %s\n", VELMORA_VERSION);
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));

  SingleInstance instance(QStringLiteral("velmora"));
  // A later start of the application ends here with exit code 0.
  if (!instance.IsFirst()) return 0;

  // Without a running ZEVO_HMI process a notice is shown and the application exits with 0 before
  // any window is built.
  if (!IsProcessRunning("ZEVO_HMI")) {
    QMessageBox::information(nullptr, QStringLiteral("Velmora"),
                             QStringLiteral("ZEVOHUX not activ! Please start ZEVOHUX."));
    return 0;
  }

  std::string command_line;
  // Every argument is followed by one space: arguments "a" and "b" give "a b ".
  for (int i = 1; i < argc; ++i) command_line += std::string(argv[i]) + " ";
  const StartSwitches switches = ReadCommandLine(command_line);

  CommandEnv context(Language::FromEnvironment());
  Program program;
  cZintraComm client;

  MessageBoxDialogs dialogs;
  QSize screen(1920, 1080);
  // Falls back to 1920x1080 when Qt reports no primary screen; the available geometry leaves out
  // the desktop's reserved areas.
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->availableGeometry().size();
  Editor editor(context, program, switches, dialogs, ScaleForScreen(screen));
  // The editor takes `dialogs` when it is built, so the dialogs can only get it as parent
  // afterwards.
  dialogs.set_parent(&editor);
  instance.on_activate = [&editor] {
    editor.show();
    editor.raise();
    editor.activateWindow();
  };
  editor.on_end = [] { QApplication::quit(); };
  editor.show();
  editor.EditorLoad(&client);
  editor.SetNoProgramKeys();
  editor.activateWindow();
  editor.commands().Run("ReadToolBaseLimits");
  return app.exec();
}

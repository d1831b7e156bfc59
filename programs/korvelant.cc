// korvelant: the contest module of the Korvelant suite. The data directory is the working
// directory; the program evaluates no arguments of its own.
#include <QApplication>
#include <QDir>
#include <QLocale>

#include "app/contest_brow.h"
#include "base/language.h"
#include "module/contest_module.h"
#include "controls/qt_services.h"
#include "controls/text_convert.h"

int main(int argc, char** argv) {
  using namespace korvelant;
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(FromWindows1252(kApplicationTitle));
  QtDialogs dialogs;
  ScopedDialogs dialogs_scope(&dialogs);
  QtShell shell;
  ScopedShell shell_scope(&shell);

  std::string data_directory = ToWindows1252(QDir::currentPath()) + "/";
  ContestModule module(data_directory);
  module.SetSystemLocale(QLocale::system().name().toStdString());
  switch (module.Start()) {
    case StartOutcome::kStorageFailed:
      return 1;
    case StartOutcome::kNoProfiles:
      return 0;
    case StartOutcome::kRunning:
      break;
  }
  // Qt's dialogs speak the language the module speaks.
  (void)UseQtTranslation(IsGermanInterface());
  int result = 0;
  {
    TContestBrow window(module);
    window.show();
    result = QApplication::exec();
  }
  module.Shutdown();
  return result;
}

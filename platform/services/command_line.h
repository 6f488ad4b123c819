#pragma once
// The programs' command-line manners, settled before any application object
// exists, so that --help and --version need no display and touch no file:
// --help and --version print on standard output and exit with 0; anything
// the program does not take prints what is wrong and a one-line usage on
// standard error and exits with 2.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <optional>

namespace tidewatch::platform {

class CommandLine {
 public:
  // `name` heads the usage and version lines, `summary` the help.
  CommandLine(QString name, QString version, QString summary);

  // Qt's own options for a program with windows (-platform, -style, ...): taken
  // here and left for the application object, which reads them itself.
  void acceptQtWindowOptions();

  // Parses `argc` and `argv` as main() received them. Answers the exit status
  // when the program is to end at once (after printing), nothing when it is
  // to run.
  std::optional<int> parse(int argc, char* argv[]);

  // The value given for an option after parse(), empty when none was.
  QString value(const QString& option) const { return parser_.value(option); }

  // The help text: the usage line, the summary, the options.
  QString helpText() const;
  QString usageLine() const;

 private:
  QString name_;
  QString version_;
  QCommandLineParser parser_;
  QCommandLineOption help_;
  QCommandLineOption versionOption_;
};

}  // namespace tidewatch::platform

/*
 * Parses main()'s arguments with a parser that knows only help and version, plus Qt's hidden
 * window options once acceptQtWindowOptions() has added them, which must happen before parse().
 * The class prints help, version and errors itself. A parse error or any positional argument gives
 * status 2, help or version gives 0, and anything else gives nothing so the program runs.
 */
#include "platform/services/command_line.h"

#include <QStringList>
#include <iostream>

namespace tidewatch::platform {

CommandLine::CommandLine(QString name, QString version, QString summary)
    : name_(std::move(name)),
      version_(std::move(version)),
      help_({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")),
      versionOption_({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version and exit.")) {
  // Qt's window options are single-dash words ("-platform").
  parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser_.setApplicationDescription(summary);
  parser_.addOption(help_);
  parser_.addOption(versionOption_);
}

void CommandLine::acceptQtWindowOptions() {
  const char* const valued[] = {
      "platform",     "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "qwindowicon",
      "qwindowtitle", "qmljsdebugger",      "session",       "display", "geometry",        "style",
      "stylesheet"};
  const char* const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
  for (const char* name : valued) {
    // Each takes one value, so "-style fusion" leaves no "fusion" to become a positional argument
    // and end with status 2.
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser_.addOption(option);
  }
  for (const char* name : flags) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser_.addOption(option);
  }
}

QString CommandLine::usageLine() const { return QStringLiteral("Usage: %1 [--help] [--version]").arg(name_); }

QString CommandLine::helpText() const {
  // Without an application object the parser cannot name the program.
  QString text = parser_.helpText();
  // The parser's own first line is dropped, and everything from its first newline, the summary and
  // options, follows the usage line.
  return usageLine() + text.mid(text.indexOf(QLatin1Char('\n')));
}

std::optional<int> CommandLine::parse(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // The parser treats the first argument as the program, so an argc of 0 still gets one.
  if (arguments.isEmpty()) arguments << name_;
  QString error;
  if (!parser_.parse(arguments)) {
    error = parser_.errorText();
  } else if (!parser_.positionalArguments().isEmpty()) {
    error = QStringLiteral("Unexpected argument '%1'.").arg(parser_.positionalArguments().constFirst());
  }
  if (!error.isEmpty()) {
    std::cerr << name_.toStdString() << ": " << error.toStdString() << '\n' << usageLine().toStdString() << std::endl;
    return 2;
  }
  // Help is checked before version, so "--help --version" prints only the help.
  if (parser_.isSet(help_)) {
    std::cout << helpText().toStdString() << std::flush;
    return 0;
  }
  if (parser_.isSet(versionOption_)) {
    std::cout << name_.toStdString() << ' ' << version_.toStdString() << std::endl;
    return 0;
  }
  return std::nullopt;
}

}  // namespace tidewatch::platform

/*
 * Turns the command line into one kind of run and hands that run's result back as the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/window_runner.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(args);
  // 2 marks a command line or files that cannot be used; a failed scene check returns 1.
  if (!parsed.error.empty()) {
    std::cerr << "curbside: " << parsed.error << "\n" << app::usage();
    return 2;
  }
  const app::Options& o = parsed.options;
  if (o.help) {
    std::cout << app::usage();
    app::printScriptLanguage(std::cout);
    return 0;
  }
  if (o.checkScenes) return app::runCheckScenes(o, std::cout);
  // Help and the scene check have already returned, so neither depends on this check.
  if (const std::string problem = app::checkFiles(o); !problem.empty()) {
    std::cerr << "curbside: " << problem << "\n";
    return 2;
  }
  if (o.headless) return app::runHeadless(o, std::cout);
  return app::runWindow(o, std::cout);
}

// The "validate" subcommand: checks a folder of tables and prints one line per problem.
#pragma once

namespace corvane {

// corvane validate [DIR] [--art ARTDIR]
// argv[0] is the program (or the subcommand) and is skipped, as is a following "validate"; DIR defaults
// to the shipped assets/tables, ARTDIR to DIR/../art. Problem lines go to stdout, the summary to stderr.
// Returns 0 when there is no problem, 1 when there is any, 2 for a usage error.
int RunValidateCommand(int argc, char** argv);

}  // namespace corvane

/*
 * Checks what qb prints and how it exits when the command line alone settles the outcome, by
 * asking for help or by failing to parse. The expected texts are kept whole as constants, and two
 * parameterized suites pair them with argument lists. Each case runs qb once through runQb and
 * compares standard output, standard error and exit code exactly, so a changed word, space or line
 * break in a help text fails here until the constant follows. Help belongs on standard output with
 * exit code 0, parse errors on standard error with exit code 64, and the other stream stays empty.
 */
#include "QbRunner.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Printed by the help subcommand and by a bare qb, which falls back to that subcommand. The raw
// string starts right after its opening parenthesis and ends after a line break, so the expected
// text has no blank first line but does have a final newline.
const char kUsage[] = R"(Command line interface for Quillbin

USAGE:

Actions:
  qb list                                   List your Quillbin actions
  qb run NAME EVENT [FILES...]              Run a Quillbin action with optional files
                                            EVENT must be either "dragged" or "clicked"

Drop Bar:
  qb list-items [--json]                    List all items currently in Drop Bar
  qb add [--stack] [FILES...]               Add files to Drop Bar, optionally stacking them
  qb rename INDEX [NEW_NAME | --reset]      Rename or reset name of a Drop Bar stack by index (starts at 0)
  qb remove INDEX                           Remove a Drop Bar stack by its index (starts at 0)
  qb lock INDEX                             Lock a Drop Bar stack by its index (starts at 0)
  qb unlock INDEX                           Unlock a Drop Bar stack by its index (starts at 0)
  qb clear                                  Clear all items currently in Drop Bar

UI:
  qb open                                   Open the Quillbin grid
  qb close                                  Close the Quillbin grid
  qb open-dropbar                           Open the floating Drop Bar grid
  qb close-dropbar                          Close the floating Drop Bar grid

  qb help                                   Show this help message
)";

// The answer to -h and --help given before a subcommand, a different text from the one the help
// subcommand prints. A new subcommand has to be added to both.
const char kRootHelp[] = R"(OVERVIEW: Command line interface for Quillbin

USAGE: qb <subcommand>

OPTIONS:
  -h, --help            Show help information.

SUBCOMMANDS:
  list                  List all available Quillbin actions
  run                   Run a Quillbin action
  list-items            List all items currently in Drop Bar (optionally in JSON format)
  add                   Add files to Drop Bar, optionally stacking them
  rename                Rename or reset the name of a Drop Bar stack by its index (starts at 0).
  remove                Remove a Drop Bar stack by its index (starts at 0).
  lock                  Lock a Drop Bar stack by its index (starts at 0).
  unlock                Unlock a Drop Bar stack by its index (starts at 0).
  clear                 Clear all items from Drop Bar
  open                  Open the Quillbin grid
  close                 Close the Quillbin grid
  open-dropbar          Open the floating Drop Bar grid
  close-dropbar         Close the floating Drop Bar grid
  help (default)        Show help information

  See 'qb <subcommand> --help' for detailed help.
)";

const char kRunHelp[] = R"(OVERVIEW: Run a Quillbin action

USAGE: qb run <action-name> <event> [<files> ...]

ARGUMENTS:
  <action-name>         Name of the action to run
  <event>               Event type for the action (values: clicked, dragged)
  <files>               Optional files to pass to the action

OPTIONS:
  -h, --help            Show help information.
)";

// Shows the name and --reset as independently optional; that exactly one of them is needed is a
// separate check, whose message is kRenameCheck.
const char kRenameHelp[] = R"(OVERVIEW: Rename or reset the name of a Drop Bar stack by its index (starts at 0).

USAGE: qb rename <index> [<new-name>] [--reset]

ARGUMENTS:
  <index>               The 0-based index of the stack to rename.
  <new-name>            The new name for the stack (omit if using --reset).

OPTIONS:
  --reset               Reset the stack name to its default instead of providing a new name.
  -h, --help            Show help information.
)";

const char kListItemsHelp[] = R"(OVERVIEW: List all items currently in Drop Bar (optionally in JSON format)

USAGE: qb list-items [--json]

OPTIONS:
  -j, --json            Output the list in JSON format.
  -h, --help            Show help information.
)";

// The tail of a parse error: after the error line comes the usage of the subcommand that was being
// parsed. Usages shared by several cases are constants, the others are written out in their case.
const char kRunUsage[]
    = "Usage: qb run <action-name> <event> [<files> ...]\n  See 'qb run --help' for more information.\n";
const char kRenameUsage[]
    = "Usage: qb rename <index> [<new-name>] [--reset]\n  See 'qb rename --help' for more information.\n";
// Follows an error met before a subcommand is recognized, when there is no narrower usage to show.
const char kRootUsage[] = "Usage: qb <subcommand>\n  See 'qb --help' for more information.\n";

struct HelpCase
{
    // What follows qb on the command line, one entry per argument; an empty list is a bare qb.
    QStringList arguments;
    const char* standardOutput;
};

struct ErrorCase
{
    QStringList arguments;
    // A QByteArray rather than a plain literal, because many cases join an error line to a shared
    // usage at run time.
    QByteArray standardError;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HelpCase. Without it a failing case would be shown as raw bytes instead of as the command that
// was run.
void PrintTo(const HelpCase& helpCase, std::ostream* stream)
{
    *stream << "qb " << helpCase.arguments.join(' ').toStdString();
}

void PrintTo(const ErrorCase& errorCase, std::ostream* stream)
{
    *stream << "qb " << errorCase.arguments.join(' ').toStdString();
}

class HelpTest : public testing::TestWithParam<HelpCase>
{
};

TEST_P(HelpTest, PrintsHelpAndSucceedsWithoutSending)
{
    // No bus address is passed, unlike in the tests that talk to a running application. The checks
    // below are expectations, not assertions, so one failure still shows the other two results.
    const QbResult result = runQb(GetParam().arguments);
    EXPECT_EQ(result.standardOutput.toStdString(), GetParam().standardOutput);
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(result.exitCode, 0);
}

// Help wins over errors elsewhere on the line: 'run Upload Clicked -h' prints help although
// 'Clicked' is refused as an event without -h, and 'rename -h' does not miss its index. Cases are
// numbered by position in the test names, so inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Qb,
                         HelpTest,
                         testing::Values(HelpCase {{}, kUsage},
                                         HelpCase {{"help"}, kUsage},
                                         HelpCase {{"-h"}, kRootHelp},
                                         HelpCase {{"--help"}, kRootHelp},
                                         HelpCase {{"run", "--help"}, kRunHelp},
                                         HelpCase {{"run", "Upload", "Clicked", "-h"}, kRunHelp},
                                         HelpCase {{"rename", "-h"}, kRenameHelp},
                                         HelpCase {{"list-items", "--help"}, kListItemsHelp}));

class ParseErrorTest : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(ParseErrorTest, ReportsTheErrorAndFailsWithoutSending)
{
    const QbResult result = runQb(GetParam().arguments);
    EXPECT_EQ(result.standardError.toStdString(), GetParam().standardError.toStdString());
    EXPECT_EQ(result.standardOutput.toStdString(), "");
    // Distinct from the 1 that a run expects when its action fails, so a script can tell a
    // mistyped command from a failed action.
    EXPECT_EQ(result.exitCode, 64);
}

// One message for both ways to break the rule, neither a name nor --reset and both together; the
// last two cases below cover them.
const QByteArray kRenameCheck = "Error: Please provide either a new name or use the --reset flag, but not both.\n";

// Matching is exact: 'List' and 'Clicked' fail on their capital letter, and an option counts only
// where it is declared, so --json fails for list and --stack fails before a subcommand. The twenty
// nines given to lock are about 1e20, beyond even an unsigned 64-bit integer, and must be refused
// like the word 'first' rather than wrap to some valid index.
INSTANTIATE_TEST_SUITE_P(
    Qb,
    ParseErrorTest,
    testing::Values(
        ErrorCase {{"run"}, QByteArray("Error: Missing expected argument '<action-name>'\n") + kRunUsage},
        ErrorCase {{"run", "Upload"}, QByteArray("Error: Missing expected argument '<event>'\n") + kRunUsage},
        ErrorCase {{"run", "Upload", "Clicked"},
                   QByteArray("Error: The value 'Clicked' is invalid for '<event>'. Please provide one of 'clicked' or "
                              "'dragged'.\n")
                       + kRunUsage},
        ErrorCase {{"remove", "first"},
                   "Error: The value 'first' is invalid for '<index>'. Please provide a whole number.\n"
                   "Usage: qb remove <index>\n  See 'qb remove --help' for more information.\n"},
        ErrorCase {{"lock", "99999999999999999999"},
                   "Error: The value '99999999999999999999' is invalid for '<index>'. Please provide a whole number.\n"
                   "Usage: qb lock <index>\n  See 'qb lock --help' for more information.\n"},
        ErrorCase {{"unlock"},
                   "Error: Missing expected argument '<index>'\n"
                   "Usage: qb unlock <index>\n  See 'qb unlock --help' for more information.\n"},
        ErrorCase {{"add", "-s", "a.txt"},
                   "Error: Unknown option '-s'\n"
                   "Usage: qb add [--stack] [<files> ...]\n  See 'qb add --help' for more information.\n"},
        ErrorCase {{"list", "--json"},
                   "Error: Unknown option '--json'\nUsage: qb list\n  See 'qb list --help' for more information.\n"},
        ErrorCase {{"List"}, QByteArray("Error: Unknown subcommand 'List'\n") + kRootUsage},
        ErrorCase {{"--stack"}, QByteArray("Error: Unknown option '--stack'\n") + kRootUsage},
        ErrorCase {
            {"clear", "all"},
            "Error: Unexpected argument 'all'\nUsage: qb clear\n  See 'qb clear --help' for more information.\n"},
        ErrorCase {{"help", "run"},
                   "Error: Unexpected argument 'run'\nUsage: qb help\n  See 'qb help --help' for more information.\n"},
        ErrorCase {{"rename", "0", "New", "Extra"}, QByteArray("Error: Unexpected argument 'Extra'\n") + kRenameUsage},
        ErrorCase {{"rename", "0"}, kRenameCheck + kRenameUsage},
        ErrorCase {{"rename", "0", "New", "--reset"}, kRenameCheck + kRenameUsage}));

} // namespace

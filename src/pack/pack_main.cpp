// brickwalk-pack's command line: the command, the pack's folder, and what
// the command takes (pack_tool.h).
#include "pack/pack_tool.h"

#include "core/command_line.h"

#include <cstring>
#include <vector>

// The commands listed here are matched by hand in main: a new one needs its text here, and there
// its word count, its options and its call.
static const ProgramHelp PACK_HELP = {
    "brickwalk-pack",
    "COMMAND PACK [ARGUMENT] [OPTIONS]",
    "Makes and checks stage packs for brickwalk, which plays one with\n"
    "'brickwalk PACK'. PACK is the pack's folder. The commands:\n"
    "\n"
    "  new PACK [--name NAME] [--author NAME] [--licence TEXT]\n"
    "                 make the folder with its pack.txt, stages/ and src/\n"
    "  add PACK SOURCE\n"
    "                 add a stage source (with its solution, as brickwalk-edit\n"
    "                 keeps it) as the pack's next stage\n"
    "  build PACK     write the stage files the sources in src/ give\n"
    "  verify PACK [--attempts N] [--no-depth]\n"
    "                 prove that every stage is cleared by its solution under\n"
    "                 the stage verifier's rules, and print the depth probe's\n"
    "                 table (N random attempts a stage; --no-depth: no table)\n"
    "\n"
    "The exit status is 0 when the command did all it was asked, 1 when\n"
    "anything failed, 2 for a command line it does not take.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n",
};

// Refuses in a fixed order (words, their number, the value of --attempts, options that do not fit
// the command) and then runs one command, so a refusal found here comes before any pack is
// touched.
int main(int argc, char** argv) {
    PackOptions options;
    bool named = false, authored = false, licenced = false, attempts = false;
    // The entries point at the locals above, which must therefore outlive read_command_line. An
    // option with a value has a flag beside its string; --no-depth has just the flag, which goes
    // straight into `options`.
    std::vector<ProgramOption> own = {{"--name", &named, &options.name},
                                      {"--author", &authored, &options.author},
                                      {"--licence", &licenced, &options.licence},
                                      {"--attempts", &attempts, &options.attempts},
                                      {"--no-depth", &options.no_depth}};
    std::vector<const char*> words;
    int status = read_command_line(argc, argv, PACK_HELP, own, &words);
    // Any other status is already the program's exit status, so it is returned unchanged.
    if (status != KEEP_RUNNING) return status;
    if (words.empty()) return refuse_command_line(PACK_HELP, "no command given");
    std::string command = words[0];
    if (words.size() < 2) return refuse_command_line(PACK_HELP, "no pack folder given");
    bool takes_source = command == "add";
    // The command itself is counted: "add PACK SOURCE" is 3 words, "build PACK" is 2. An unknown
    // command with 3 words is refused here as having too many.
    if (words.size() != (takes_source ? 3u : 2u))
        return refuse_command_line(PACK_HELP, takes_source ? "add takes a pack and a source"
                                                           : "too many words");
    // "200" passes, while "-5" and "1.5" are refused for their '-' and '.'. The value stays text,
    // because verify hands it to the probe as an argument.
    if (attempts && options.attempts.find_first_not_of("0123456789") != std::string::npos)
        return refuse_command_line(PACK_HELP, "--attempts takes a whole number");
    bool pack_text_options = named || authored || licenced;
    // Options that another command would ignore are refused rather than dropped, so "build PACK
    // --name X" fails instead of seeming to rename the pack.
    if ((pack_text_options && command != "new") ||
        ((attempts || options.no_depth) && command != "verify"))
        return refuse_command_line(PACK_HELP, "an option the command does not take");
    if (command == "new") return make_new_pack(words[1], options);
    if (command == "add") return add_stage(words[1], words[2]);
    if (command == "build") return build_pack(words[1]);
    if (command == "verify") return verify_pack(words[1], options);
    // Reached with exactly two words whose first is none of the four commands.
    return refuse_command_line(PACK_HELP, "unknown command");
}

#pragma once
// ovrin-cli's command line: its help text and the settings and files it names.
#include "analysis/batch.h"

#include <string>
#include <vector>

namespace ovrin::cli {

extern const char *const usage;

struct Options
{
    analysis::BatchSettings batch;
    std::vector<std::string> files;
};

// False, with the reason in `error`, for arguments that are not a valid command line.
bool parseArguments(int argc, char **argv, Options &options, std::string &error);

} // namespace ovrin::cli

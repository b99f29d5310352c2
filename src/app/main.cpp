/*
 * Hands the command line to the option parser, then runs the app unless parsing already gave an
 * exit code.
 */
#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv)
{
    m3::Options options;
    if (auto code = m3::ParseOptions(argc, argv, options)) return *code;
    return m3::RunApp(options);
}

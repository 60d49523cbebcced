// Crush and Shatter: the program's entry. It takes no arguments and no settings; an installed
// copy started outside a folder with its archives moves to the installed ones first.
#include "app/startup.h"
#include "platform/data_folder.h"

int main(int, char**) {
    static Program program;
    enterDataFolder();
    return runProgram(program, realPlatform);
}

#include "programs/KvnProgramMain.h"
#include "programs/prgWrotnia.h"

int main(int argc, char** argv) {
    return KvnProgramMain(
        argc, argv, [](const QStringList& arguments) { return std::make_unique<TprgWrotnia>(arguments); });
}

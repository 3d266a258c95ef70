#include "programs/KvnProgramMain.h"
#include "programs/pDoravizi.h"

int main(int argc, char** argv) {
    return KvnProgramMain(
        argc, argv, [](const QStringList& arguments) { return std::make_unique<TprgDoravizi>(arguments); });
}

#include "programs/KvnProgramMain.h"
#include "programs/prgRiririvozedu.h"

int main(int argc, char** argv) {
    return KvnProgramMain(argc, argv, [](const QStringList& arguments) {
        return std::make_unique<TprgRiririvozedu>(arguments);
    });
}

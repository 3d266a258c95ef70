#include "tools/KvnCreateDb.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return KvnCreateDb::Run(app.arguments(), out, err, KvnCreateDb::PromptAtTerminal);
}

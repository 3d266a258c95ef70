#include "XmlBindDescription.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <stdexcept>

// kvn-xmlbind DESCRIPTION HEADER SOURCE INCLUDE: writes a binding unit's typed handles and its
// description tables. A file whose text would not change is left alone, so that what includes
// it is not compiled again.
// kvn-xmlbind --expand DESCRIPTION: prints the unit in full, as a unit told by its differences
// from another comes out (the format is in README.md beside this file).
namespace {

QString Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("%1: cannot be read").arg(path).toStdString());
    }
    return QString::fromUtf8(file.readAll());
}

void WriteIfChanged(const QString& path, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) {
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error(QStringLiteral("%1: cannot be written").arg(path).toStdString());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const bool expand = arguments.size() == 3 && arguments[1] == u"--expand";
    if (arguments.size() != 5 && !expand) {
        std::fprintf(stderr, "usage: kvn-xmlbind DESCRIPTION HEADER SOURCE INCLUDE\n"
                             "       kvn-xmlbind --expand DESCRIPTION\n");
        return 2;
    }
    try {
        if (expand) {
            const QByteArray text =
                XmlBind::Expand(XmlBind::Parse(Read(arguments[2]), arguments[2])).toUtf8();
            std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
            return 0;
        }
        const XmlBind::Unit unit = XmlBind::Parse(Read(arguments[1]), arguments[1]);
        WriteIfChanged(arguments[2], XmlBind::Header(unit));
        WriteIfChanged(arguments[3], XmlBind::Source(unit, arguments[4]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

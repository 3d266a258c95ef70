#include "p1/P1PodgladDokumentu.h"

#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnShell.h"
#include "registers/lookups/tXML.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

QString TP1PodgladDokumentu::NazwaArkusza(const QString& AHref) {
    QString nazwa = AHref.trimmed();
    const int ukosnik = int(std::max(nazwa.lastIndexOf(u'/'), nazwa.lastIndexOf(u'\\')));
    nazwa = nazwa.mid(ukosnik + 1);
    if (nazwa.isEmpty() || nazwa == u"." || nazwa == u".." || nazwa.contains(u':'))
        return {};
    return nazwa;
}

void TP1PodgladDokumentu::Pokaz(const QString& ADokument, bool AWPrzegladarce) {
    const QString arkusz = TdmZlecenia::TransformataP1();
    if (arkusz.trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak w systemie transformaty dokumentów P1 (*.xsl)"));
    if (!AWPrzegladarce) {
        PokazXMLZArkuszem(ADokument, arkusz);
        return;
    }
    const QRegularExpression instrukcja(
        QStringLiteral("<\\?xml-stylesheet[^>]*href\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QString nazwa = NazwaArkusza(instrukcja.match(ADokument).captured(1));
    if (nazwa.isEmpty())
        throw EKvnError(QStringLiteral("Dokument P1 nie wskazuje arkusza stylów (*.xsl)"));
    // The files of the previous view go with their folder.
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid())
        throw EKvnError(QStringLiteral("Nie można utworzyć folderu tymczasowego : ") +
                        m_folder->errorString());
    QFile::setPermissions(m_folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto zapisz = [](const QString& sciezka, const QString& tekst) {
        QFile plik(sciezka);
        if (!plik.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner))
            throw EKvnError(QStringLiteral("Nie można zapisać pliku : ") + sciezka);
        plik.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        plik.write(tekst.toUtf8());
    };
    const QString xml =
        m_folder->filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".xml"));
    zapisz(xml, ADokument);
    zapisz(m_folder->filePath(nazwa), arkusz);
    KvnShell::Open(xml, QCoreApplication::applicationDirPath());
}

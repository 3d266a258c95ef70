#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// Shows a P1 document with the installation's stylesheet (SYSTEMU_DANE.P1_TRANSFORMATA): in the
// program's own viewer, or in the browser from a folder of the viewer's own, readable by the user
// alone and gone with it. The document names its stylesheet; only the file name of that href is
// taken, so a document cannot make the program write outside the folder.
class TP1PodgladDokumentu {
public:
    // The stylesheet's own file name from an href: what follows its last separator, refused (empty)
    // when it names no file.
    static QString NazwaArkusza(const QString& AHref);

    // Raises with a Polish message when the installation has no stylesheet, when the document
    // names none (for the browser) or when a file cannot be written.
    void Pokaz(const QString& ADokument, bool AWPrzegladarce);

    // The folder of the last view in the browser (empty until then).
    QString Folder() const { return m_folder ? m_folder->path() : QString(); }
    void Usun() { m_folder.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

#pragma once

#include "ui/forms/tmpKvnForm.h"

#include <QString>
#include <memory>

class KvnPdfView;

// The file the PDF window shows: a working copy that goes when the window is done, unless it is
// the user's own (an export saved where he chose).
struct TKontekstPlikuPdf {
    static constexpr const char* Opis = "plik PDF";
    QString Plik;
    bool Zachowaj = false;
    // Argument 0 the file's path; a second argument false keeps the file.
    static TKontekstPlikuPdf ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The window that shows a PDF file read-only: a stored printout or a stored PDF document, opened
// on the file above.
class TfrmAcrobat : public TkvnForm {
    Q_OBJECT

public:
    explicit TfrmAcrobat(QWidget* parent = nullptr);
    ~TfrmAcrobat() override;

    // Loads the file; a file that cannot be read (after one more try) raises
    // "Błąd odczytu pliku PDF : " with the reason.
    void Install() override;
    // Deletes the working file when it is still there.
    void FormCleanup() override;
    bool KeepsFile() const { return m_keepFile; }

    const QString& FileName() const { return m_fileName; }
    KvnPdfView* Document() const { return m_document.get(); }

private:
    // Empty when the file was loaded, else why not.
    QString Load();

    QString m_fileName;
    bool m_keepFile = false;
    std::unique_ptr<KvnPdfView> m_document;
};

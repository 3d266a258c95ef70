// The working copies of TdmDokumenty: writing them back, the office program and the PDF viewer,
// template items.
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "platform/os/KvnShell.h"
#include "registers/lookups/tXML.h"
#include "reports/documents/dDokumenty.h"
#include "reports/documents/dDokumentyUnit.h"
#include "reports/fAcrobat.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/shell/KvnExceptionHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kNieMoznaUtworzyc = QStringLiteral("Nie można utworzyć dokumentu");

void Loguj(const QString& text) {
    if (TKvnProgram* program = TKvnProgram::Current())
        program->LogAppend(text);
}

// Runs the step; any failure but an abort is written to the log and becomes the message.
template <class F> void LubKomunikat(const QString& komunikat, F&& krok) {
    try {
        krok();
    } catch (const EKvnAbort&) {
        throw EKvnError(komunikat);
    } catch (const std::exception& e) {
        Loguj(komunikat + QStringLiteral(" : ") + ErrorText(e));
        throw EKvnError(komunikat);
    }
}

void JedenKomunikat() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

QString FormatDaty() {
    const QString format = DisplayDateFormat();
    return format.isEmpty() ? QStringLiteral("yyyy-mm-dd") : format;
}

bool Wordowy(const QString& zawartosc) {
    return zawartosc == QLatin1String("W") || zawartosc == QLatin1String("R");
}

} // namespace

// --- The working copy ----------------------------------------------------------------------------

QString TdmDokumenty::KatalogProfilu(const char* rodzaj) const {
    return QDir(KatalogPrzegladarki()).filePath(QStringLiteral("profil-") + QLatin1String(rodzaj));
}

KvnOfficeProcess& TdmDokumenty::Proces(std::unique_ptr<KvnOfficeProcess>& proces, const char* rodzaj) {
    // A changed program setting takes effect with the next process.
    if (!proces || (!proces->Running() && proces->Program() != ProgramBiurowy)) {
        proces = std::make_unique<KvnOfficeProcess>(ProgramBiurowy, KatalogProfilu(rodzaj));
        if (&proces == &m_word)
            proces->OnFinished = [this] {
                PoZakonczeniuWorda();
                PoZakonczeniuPozostawionego();
            };
        else if (&proces == &m_excel)
            proces->OnFinished = [this] {
                ExcelActive = false;
                PoZakonczeniuPozostawionego();
            };
        else
            proces->OnFinished = [this] { PoZakonczeniuPozostawionego(); };
    }
    return *proces;
}

void TdmDokumenty::UstawRoboczy(const QString& doc, int klucz, bool prawo) {
    AdresBiezacegoDokumentu = doc;
    KluczBiezacegoDokumentu = klucz;
    PrawoZapisuBiezacegoDokumentu = prawo;
}

void TdmDokumenty::ZapomnijRoboczy() {
    UstawRoboczy(QString(), 0, false);
}

void TdmDokumenty::PrzygotujDaneDokumentu(int AOryginal, const QString& zawartosc) {
    TworzenieDokumentu = true;
    TworzenieOryginal = AOryginal;
    TworzenieZawartosc = zawartosc;
}

bool TdmDokumenty::Trzymany(const QString& plik) const {
    if (KvnOffice::Locked(plik))
        return true;
    for (const auto* proces : {&m_word, &m_oo, &m_excel})
        if (*proces && (*proces)->Holds(plik))
            return true;
    return false;
}

bool TdmDokumenty::CanCloseOpenOffice() {
    if (!OOActive)
        return true;
    // Our process runs as long as its window is open; a file opened read-only has no lock file.
    if (m_oo && m_oo->Running() && m_oo->Holds(m_oo->File()))
        return false;
    ZamknijOO();
    JedenKomunikat();
    return true;
}

void TdmDokumenty::ZapiszIUsunRoboczyDokument() {
    if (OtwieranieDokumentu || AdresBiezacegoDokumentu.isEmpty() || KluczBiezacegoDokumentu == 0)
        return;
    const QString adres = AdresBiezacegoDokumentu;
    if (adres.contains(u'|')) {
        if (ObslugaGrafiki)
            return;
        for (const QString& plik : adres.split(u'|', Qt::SkipEmptyParts))
            if (QFileInfo::exists(plik) && !QFile::remove(plik))
                return;
        ZapomnijRoboczy();
        return;
    }
    if (TworzenieDokumentu && QFileInfo::exists(adres)) {
        ZapiszNowyDokument();
        return;
    }
    // A document still open in the office program is neither read nor deleted: what the user
    // does there after this point would be lost.
    if (Trzymany(adres))
        throw EKvnAbort();
    if (KluczBiezacegoDokumentu > 0 && PrawoZapisuBiezacegoDokumentu) {
        try {
            ZapiszDaneDokumentu(KluczBiezacegoDokumentu, 1, adres, false);
        } catch (const EKvnAbort&) {
            throw;
        } catch (const std::exception& e) {
            Loguj(QStringLiteral("Nie zapisano dokumentu roboczego %1 : %2").arg(adres, ErrorText(e)));
            throw EKvnAbort();
        }
    }
    UsunPlikRoboczy();
}

void TdmDokumenty::ZapiszNowyDokument() {
    const QString adres = AdresBiezacegoDokumentu;
    try {
        OtworzDane({QStringLiteral("SELECT * FROM Dokumenty_teczki"),
                    QStringLiteral("WHERE Oryginal = :oryginal"), QStringLiteral("ORDER BY Klucz, Lp")},
                   {TworzenieOryginal});
        const int klucz = DaneAppend(0, TworzenieOryginal, 0);
        m_dane->FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(TworzenieZawartosc);
        m_dane->FieldByName(QStringLiteral("OPIS")).SetAsString(adres.left(100));
        WczytajPlik(adres);
        DaneZapisz();
        m_dokumenty->Edit();
        m_dokumenty->FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).SetAsInteger(klucz);
        DokumentyZapisz();
        TworzenieDokumentu = false;
        TworzenieOryginal = 0;
        TworzenieZawartosc.clear();
        // From now on the working copy is that stored document: what the user saves later goes
        // over its part 1 instead of being dropped.
        KluczBiezacegoDokumentu = klucz;
        UsunPlikRoboczy();
    } catch (const std::exception& e) {
        if (!dynamic_cast<const EKvnAbort*>(&e))
            Loguj(QStringLiteral("Nie zapisano nowego dokumentu %1 : %2").arg(adres, ErrorText(e)));
        DaneAnuluj();
        DaneWyczysc();
        throw EKvnAbort();
    }
}

void TdmDokumenty::UsunPlikRoboczy() {
    const QString adres = AdresBiezacegoDokumentu;
    if (Trzymany(adres))
        throw EKvnAbort();
    if (QFileInfo::exists(adres))
        QFile::remove(adres);
    if (!QFileInfo::exists(adres))
        ZapomnijRoboczy();
}

void TdmDokumenty::PoZakonczeniuWorda() {
    if (!WordActive)
        return;
    WordActive = false;
    KvnWaitCursor kursor;
    JedenKomunikat();
    try {
        ZapiszIUsunRoboczyDokument();
    } catch (...) {
        KvnHandleException(std::current_exception());
    }
}

bool TdmDokumenty::EdytorOtwarty() const {
    const QString& adres = AdresBiezacegoDokumentu;
    return !adres.isEmpty() && !adres.contains(u'|') && Trzymany(adres);
}

void TdmDokumenty::Pozostaw(std::unique_ptr<TdmDokumenty> dm) {
    TdmDokumenty* m = dm.release();
    m->setParent(nullptr);
    m->m_pozostawiony = true;
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                         [p = QPointer<TdmDokumenty>(m)] { delete p.data(); });
    // The office program may have ended meanwhile.
    m->PoZakonczeniuPozostawionego();
}

void TdmDokumenty::PoZakonczeniuPozostawionego() {
    if (!m_pozostawiony)
        return;
    if (!AdresBiezacegoDokumentu.isEmpty() && !EdytorOtwarty()) {
        try {
            ZapiszIUsunRoboczyDokument();
        } catch (const EKvnAbort&) {
            // Tried again when the program ends.
        } catch (...) {
            KvnHandleException(std::current_exception());
        }
    }
    if (AdresBiezacegoDokumentu.isEmpty())
        deleteLater();
}

void TdmDokumenty::ZapiszTrzymanyRoboczy() {
    const QString adres = AdresBiezacegoDokumentu;
    if (OtwieranieDokumentu || !EdytorOtwarty() || !QFileInfo::exists(adres))
        return;
    try {
        if (TworzenieDokumentu)
            ZapiszNowyDokument();
        else if (KluczBiezacegoDokumentu > 0 && PrawoZapisuBiezacegoDokumentu)
            ZapiszDaneDokumentu(KluczBiezacegoDokumentu, 1, adres, false);
    } catch (const EKvnAbort&) {
        // The new document is stored; only its file stays with the office program.
    } catch (const std::exception& e) {
        Loguj(QStringLiteral("Nie zapisano dokumentu roboczego %1 : %2").arg(adres, ErrorText(e)));
    }
}

// --- The office program --------------------------------------------------------------------------

void TdmDokumenty::OtworzWProgramie(std::unique_ptr<KvnOfficeProcess>& proces, const char* rodzaj,
                                    const QString& doc, bool nowy, bool PrawoDoZapisu) {
    if (nowy)
        KvnOffice::NewDocument(ProgramBiurowy, KatalogProfilu("konwersja"), doc);
    // The office program opens a file it cannot write read-only: a document the user may not
    // change cannot be edited by mistake only to have the edits dropped.
    if (!PrawoDoZapisu)
        QFile::setPermissions(doc, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup |
                                       QFileDevice::ReadOther);
    Proces(proces, rodzaj).Open(doc);
}

void TdmDokumenty::NowyDokumentWorda(const QString& doc, bool AQuit) {
    if (!KvnOffice::Available(ProgramBiurowy))
        throw EKvnError(QStringLiteral("Nie znaleziono Worda na tym komputerze"));
    KvnWaitCursor kursor;
    LubKomunikat(kNieMoznaUtworzyc, [&] {
        ZapiszIUsunRoboczyDokument();
        UstawRoboczy(doc, -1, true);
        if (AQuit) {
            KvnOffice::NewDocument(ProgramBiurowy, KatalogProfilu("konwersja"), doc);
            return;
        }
        OtworzWProgramie(m_word, "word", doc, true, true);
        WordActive = true;
    });
}

void TdmDokumenty::OtworzWorda(const QString& doc, bool nowy, int klucz, bool PrawoDoZapisu) {
    if (!KvnOffice::Available(ProgramBiurowy))
        throw EKvnError(QStringLiteral("Nie znaleziono Worda na tym komputerze"));
    KvnWaitCursor kursor;
    LubKomunikat(kNieMoznaUtworzyc, [&] {
        ZapiszIUsunRoboczyDokument();
        UstawRoboczy(doc, klucz, PrawoDoZapisu);
        OtworzWProgramie(m_word, "word", doc, nowy, PrawoDoZapisu);
    });
    WordActive = true;
}

void TdmDokumenty::ZamknijWorda() {
    KvnWaitCursor kursor;
    // The office program is never stopped: the edits the user has not saved yet live only there.
    // While it runs the write-back refuses; the end of the process writes the copy back.
    JedenKomunikat();
    ZapiszIUsunRoboczyDokument();
}

void TdmDokumenty::NowyDokumentOO(const QString& doc) {
    if (!KvnOffice::Available(ProgramBiurowy))
        throw EKvnError(QStringLiteral("Nie znaleziono instalacji OpenOffice na tym komputerze"));
    KvnWaitCursor kursor;
    LubKomunikat(kNieMoznaUtworzyc, [&] {
        ZapiszIUsunRoboczyDokument();
        UstawRoboczy(doc, -1, true);
        OtworzWProgramie(m_oo, "oo", doc, true, true);
        OOActive = true;
    });
}

void TdmDokumenty::OtworzOO(const QString& doc, bool /*nowy*/, int klucz, bool PrawoDoZapisu) {
    if (!KvnOffice::Available(ProgramBiurowy))
        throw EKvnError(QStringLiteral("Nie znaleziono instalacji OpenOffice na tym komputerze"));
    KvnWaitCursor kursor;
    LubKomunikat(kNieMoznaUtworzyc, [&] {
        ZapiszIUsunRoboczyDokument();
        UstawRoboczy(doc, klucz, PrawoDoZapisu);
        OtworzWProgramie(m_oo, "oo", doc, false, PrawoDoZapisu);
    });
    OOActive = true;
}

void TdmDokumenty::ZamknijOO() {
    // The office window itself stays for the user to close.
    OOActive = false;
}

void TdmDokumenty::OtworzExcela(const QString& doc, bool nowy, int klucz, bool PrawoDoZapisu) {
    if (!KvnOffice::Available(ProgramBiurowy))
        throw EKvnError(QStringLiteral("Nie znaleziono Excela na tym komputerze"));
    KvnWaitCursor kursor;
    LubKomunikat(kNieMoznaUtworzyc, [&] {
        ZapiszIUsunRoboczyDokument();
        UstawRoboczy(doc, klucz, PrawoDoZapisu);
        OtworzWProgramie(m_excel, "excel", doc, nowy, PrawoDoZapisu);
    });
    ExcelActive = true;
}

void TdmDokumenty::ZamknijExcela() {
    KvnWaitCursor kursor;
    JedenKomunikat();
    ZapiszIUsunRoboczyDokument();
}

// --- The PDF viewer ---------------------------------------------------------------------------------

void TdmDokumenty::OtworzAcrobat(const QString& doc, int klucz) {
    const bool zewnetrzny =
        PodmiotVariables(0).ReadAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("ZewnetrznyPDF"), false);
    KvnWaitCursor kursor;
    ZapiszIUsunRoboczyDokument();
    PrawoZapisuBiezacegoDokumentu = false;
    if (zewnetrzny) {
        ZapomnijRoboczy();
        KvnShell::Open(doc, QCoreApplication::applicationDirPath());
        return;
    }
    UstawRoboczy(doc, -klucz, false);
    if (ZamknijPdf)
        ZamknijPdf();
    else
        CloseFormIfVisible(m_frmAcrobat);
    if (PokazPdf) {
        PokazPdf(doc);
        return;
    }
    TOpenFormParams params;
    params.Kontekst = TKontekstPlikuPdf{doc};
    if (!OpenForm(m_frmAcrobat, params))
        throw EKvnError(QStringLiteral("Błąd wyświetlenia Acrobata"));
}

void TdmDokumenty::ZamknijAcrobat() {
    KvnWaitCursor kursor;
    if (ZamknijPdf)
        ZamknijPdf();
    else
        CloseFormIfVisible(m_frmAcrobat);
    ZapiszIUsunRoboczyDokument();
}

// --- Template items -----------------------------------------------------------------------------------

QString TdmDokumenty::WartoscPozycji(TKvnOpenDataObject& o, const QString& nazwa) {
    const QString duza = nazwa.toUpper();
    const qsizetype podkreslenie = duza.indexOf(u'_');
    const QString przedrostek = podkreslenie < 0 ? duza : duza.left(podkreslenie);
    const QString pole = podkreslenie < 0 ? QString() : duza.mid(podkreslenie + 1);
    if (!przedrostek.isEmpty() && !pole.isEmpty()) {
        auto* zbior = o.GetKvnObject<KvnDataSet>(QStringLiteral("PlikDoWorda_") + przedrostek.left(1));
        if (!zbior || !zbior->Active() || zbior->IsEmpty())
            return {};
        KvnField* f = zbior->FindField(pole);
        if (!f)
            for (KvnField* kandydat : zbior->Fields())
                if (kandydat->FieldName().toUpper().startsWith(pole)) {
                    f = kandydat;
                    break;
                }
        if (!f)
            return {};
        if (f->DataType() == KvnFieldType::Memo) {
            QString tekst = f->AsString();
            tekst.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
            return tekst.split(u'\n').join(u' ');
        }
        return f->DisplayText();
    }
    const QDateTime teraz = KvnClock::Instance().Now();
    if (przedrostek.startsWith(QLatin1String("DATA")))
        return KvnFormat::FormatDateTime(FormatDaty(), teraz);
    if (przedrostek.startsWith(QLatin1String("CZAS")))
        return teraz.toString(QStringLiteral("hh:mm"));
    return {};
}

void TdmDokumenty::DaneDlaWorda(TKvnOpenDataObject& o, const QString& plik) {
    const QString cel = plik.isEmpty() ? AdresBiezacegoDokumentu : plik;
    if (cel.isEmpty() || cel.contains(u'|'))
        return;
    KvnWaitCursor kursor;
    KvnOffice::FillItems(ProgramBiurowy, KatalogProfilu("konwersja"), cel,
                         [&o](const QString& nazwa) { return WartoscPozycji(o, nazwa); });
}

void TdmDokumenty::DaneDlaOO(TKvnOpenDataObject& o, const QString& plik) {
    DaneDlaWorda(o, plik);
}

// --- The documents window's sequences -----------------------------------------------------------------

void TdmDokumenty::NowyWiersz(const QString& zawartosc, const QString& opis) {
    if (TypTeczek == QLatin1String("M"))
        UtworzDokumentMedyczny(QString(), false);
    else
        UtworzDokumentCzynszowy(false);
    m_dokumenty->FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(zawartosc);
    m_dokumenty->FieldByName(QStringLiteral("OPIS")).SetAsString(opis);
    m_dokumenty->FieldByName(QStringLiteral("SKAD")).SetAsString(QStringLiteral("P"));
}

namespace {

// Clears the caller's flag however its steps end.
struct Otwieranie {
    explicit Otwieranie(bool& flaga) : m_flaga(flaga) { m_flaga = true; }
    ~Otwieranie() { m_flaga = false; }
    Otwieranie(const Otwieranie&) = delete;
    Otwieranie& operator=(const Otwieranie&) = delete;
    bool& m_flaga;
};

} // namespace

void TdmDokumenty::NowyDokumentBiurowy(const QString& zawartosc) {
    ZapiszIUsunRoboczyDokument();
    const bool word = zawartosc != QLatin1String("O");
    const QString plik = NowyPlikRoboczy(word ? QStringLiteral("W") : QStringLiteral("O"));
    Otwieranie otwieranie(OtwieranieDokumentu);
    if (word)
        NowyDokumentWorda(plik, false);
    else
        NowyDokumentOO(plik);
    try {
        NowyWiersz(word ? QStringLiteral("W") : QStringLiteral("O"),
                   word ? QStringLiteral("Dokument Worda") : QStringLiteral("Dokument OpenOffice"));
        PrzygotujDaneDokumentu(m_dokumenty->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                               word ? QStringLiteral("W") : QStringLiteral("O"));
        DokumentyZapisz();
    } catch (...) {
        DokumentyAnuluj();
        TworzenieDokumentu = false;
        TworzenieOryginal = 0;
        TworzenieZawartosc.clear();
        throw;
    }
}

void TdmDokumenty::DokumentZSzablonu(const QString& szablon, TKvnOpenDataObject& o) {
    ZapiszIUsunRoboczyDokument();
    const QString zawartosc = ZawartoscPliku(szablon);
    const bool word = zawartosc != QLatin1String("O");
    int klucz = 0;
    {
        Otwieranie otwieranie(OtwieranieDokumentu);
        try {
            NowyWiersz(zawartosc, QFileInfo(szablon).completeBaseName().left(100));
            const int dokument = m_dokumenty->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            klucz = UtworzDaneDokumentu(0, dokument, zawartosc, szablon, true, true, true);
            if (klucz <= 0)
                throw EKvnError(QStringLiteral("Brak pliku szablonu : ") + szablon);
            m_dokumenty->FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).SetAsInteger(klucz);
            DokumentyZapisz();
        } catch (...) {
            DokumentyAnuluj();
            throw;
        }
    }
    // The working file keeps the template's own format: a DOCX template stays DOCX.
    QString plik = NowyPlikRoboczy(zawartosc);
    plik = QDir(QFileInfo(plik).path())
               .filePath(QFileInfo(plik).completeBaseName() + u'.' + QFileInfo(szablon).suffix().toLower());
    PobierzDaneDokumentu(klucz, 1, plik);
    if (word) {
        DaneDlaWorda(o, plik);
        OtworzWorda(plik, false, klucz, true);
    } else {
        DaneDlaOO(o, plik);
        OtworzOO(plik, false, klucz, true);
    }
}

bool TdmDokumenty::OtworzBiezacyDokument(bool PrawoDoZapisu) {
    ZapiszIUsunRoboczyDokument();
    const QString zawartosc = m_dokumenty->FieldByName(QStringLiteral("ZAWARTOSC")).AsString();
    const int klucz = m_dokumenty->FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).AsInteger();
    const bool office =
        Wordowy(zawartosc) || zawartosc == QLatin1String("O") || zawartosc == QLatin1String("E");
    if (!office && zawartosc != QLatin1String("P"))
        return false;
    OtworzDaneDokumentu(klucz, true);
    const QString plik = NowyPlikRoboczy(zawartosc);
    PobierzDaneDokumentu(klucz, 1, plik);
    if (Wordowy(zawartosc))
        OtworzWorda(plik, false, klucz, PrawoDoZapisu);
    else if (zawartosc == QLatin1String("O"))
        OtworzOO(plik, false, klucz, PrawoDoZapisu);
    else if (zawartosc == QLatin1String("E"))
        OtworzExcela(plik, false, klucz, PrawoDoZapisu);
    else
        OtworzAcrobat(plik, klucz);
    return true;
}

void TdmDokumenty::ZamknijDokumentyBiurowe() {
    ZamknijWorda();
    ZamknijOO();
    ZamknijExcela();
    ZamknijAcrobat();
}

#include "pharmacy/accounting/tmpDekretacjaMagazynu.h"

#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QString kNl = QStringLiteral("\n\r");

// How often a run shows its log and repaints the window, in milliseconds.
constexpr qint64 kOdstepPokazuLogu = 250;

// "### ### ##0.00": blanks between the thousands, two places.
QString Kwota(double v) {
    QLocale l(QLocale::Polish);
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    QString t = l.toString(v, 'f', 2);
    t.replace(QChar(0x00A0), u' ');
    return t;
}

QLineEdit* Pole(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TfrmDekretacjaMagazynuTemplate::TfrmDekretacjaMagazynuTemplate(QWidget* parent)
    : TfrmDokumentyMagazynoweTemplate(parent) {
    setWindowTitle(QStringLiteral("Dekretacja dokumentów"));
    TypZasobu = QStringLiteral("N");
    NazwaZasobu = QStringLiteral("MAGAZYN");
    BlokadaOpisuStatusu = true;
    WidokDekretacji = false;
    cpDokument->hide();
    cpPozycje->hide();

    auto* tresc = new QWidget(MainPanel);
    auto* uklad = new QVBoxLayout(tresc);
    auto* okres = new QGroupBox(QStringLiteral("Okres"), tresc);
    auto* okresUklad = new QHBoxLayout(okres);
    ORok = new QComboBox(okres);
    ORok->setObjectName(QStringLiteral("ORok"));
    const int biezacy = KvnClock::Instance().Now().date().year();
    for (int r = biezacy - 5; r <= biezacy + 1; ++r)
        ORok->addItem(QString::number(r), r);
    OMiesiac = new QComboBox(okres);
    OMiesiac->setObjectName(QStringLiteral("OMiesiac"));
    OMiesiac->setMaxVisibleItems(14);
    for (int m = 1; m <= 12; ++m)
        OMiesiac->addItem(PeriodMonthName(m), m);
    okresUklad->addWidget(ORok);
    okresUklad->addWidget(OMiesiac);
    uklad->addWidget(okres);
    auto* rejestr = new QGroupBox(QStringLiteral("Rejestr"), tresc);
    auto* rejestrUklad = new QHBoxLayout(rejestr);
    Rejestr = new QComboBox(rejestr);
    Rejestr->setObjectName(QStringLiteral("Rejestr"));
    Rejestr->setMaxVisibleItems(20);
    rejestrUklad->addWidget(Rejestr);
    uklad->addWidget(rejestr);

    TKvnActionList* list = ActionList();
    actDekretuj = new TKvnDBAction(list, QStringLiteral("Dekretuj dokumenty"));
    actDekretuj->setObjectName(QStringLiteral("actDekretuj"));
    actDekretuj->SetActionStates(QStringLiteral("[FORM]\nDEKRETACJADOSTEPNA\n!WCZASIEDEKRETACJI\n"));
    actDekretuj->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy dekretować wybrany rejestr dokumentów ?") + kNl +
                      QStringLiteral("(poprzednia dekretacja zostanie usunięta)")))
            throw EKvnAbort();
    };
    actDekretuj->InsideTransaction = [this](QObject*) { Dekretuj(); };
    actDekretuj->AfterCommit = [this](QObject*) {
        ShowMsg(LBledy->isVisible() ? QStringLiteral("UWAGA - wystąpiły błędy")
                                    : QStringLiteral("Dekretacja zakończona pomyślnie"));
    };
    auto* przycisk = new TKvnBitBtn(QStringLiteral("Dekretuj dokumenty"), tresc);
    przycisk->SetKvnAction(actDekretuj);
    uklad->addWidget(przycisk);

    auto* sumy = new QFormLayout;
    Ilosc = Pole(tresc);
    Ilosc->setObjectName(QStringLiteral("Ilosc"));
    sumy->addRow(QStringLiteral("Dokumentów"), Ilosc);
    Winien = Pole(tresc);
    Winien->setObjectName(QStringLiteral("Winien"));
    sumy->addRow(QStringLiteral("WINIEN"), Winien);
    Ma = Pole(tresc);
    Ma->setObjectName(QStringLiteral("Ma"));
    sumy->addRow(QStringLiteral("MA"), Ma);
    uklad->addLayout(sumy);
    auto* log = new QGroupBox(QStringLiteral("  Błędy i uwagi"), tresc);
    auto* logUklad = new QVBoxLayout(log);
    Uwagi = new QPlainTextEdit(log);
    Uwagi->setObjectName(QStringLiteral("Uwagi"));
    Uwagi->setReadOnly(true);
    logUklad->addWidget(Uwagi);
    uklad->addWidget(log, 1);
    LBledy = new QLabel(QStringLiteral("Wystąpiły błędy"), tresc);
    LBledy->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LBledy->hide();
    uklad->addWidget(LBledy);
    static_cast<QBoxLayout*>(MainPanel->layout())->insertWidget(0, tresc, 1);

    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!WCZASIEDEKRETACJI\n"));
    connect(ORok, &QComboBox::currentIndexChanged, this, [this] {
        if (Installed())
            RunReported([this] { ORokChange(); });
    });
    connect(OMiesiac, &QComboBox::currentIndexChanged, this, [this] {
        if (Installed())
            RunReported([this] { OMiesiacChange(); });
    });
    connect(Rejestr, &QComboBox::currentIndexChanged, this, [this] {
        if (Installed())
            RunReported([this] { RejestrChange(); });
    });
}

TfrmDekretacjaMagazynuTemplate::~TfrmDekretacjaMagazynuTemplate() = default;

void TfrmDekretacjaMagazynuTemplate::PierwszaInstalacja() {
    TfrmDokumentyMagazynoweTemplate::PierwszaInstalacja();
    // The stock module posts into the window's accounting module.
    dmDokumentyMagazynowe()->dmDokumentyKsiegowe = dmDokumentyKsiegowe();
    SetMagazyn(objFinanse()->Zaklad());
    for (const QString& linia : WykazRejestrow()) {
        const qsizetype rowna = linia.indexOf(u'=');
        Rejestr->addItem(rowna < 0 ? QString() : linia.mid(rowna + 1),
                         rowna < 0 ? QString() : linia.left(rowna));
    }
    const QDate dzis = KvnClock::Instance().Now().date();
    {
        const QSignalBlocker b1(ORok), b2(OMiesiac), b3(Rejestr);
        ORok->setCurrentIndex(ORok->findData(dzis.year()));
        OMiesiac->setCurrentIndex(dzis.month() - 1);
        Rejestr->setCurrentIndex(0);
    }
    m_warunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuMagazyn"))->SetAsInteger(Magazyn());
    PrawaDoRejestru = QStringLiteral("NEW");
    PrawaDoAkceptacji = QStringLiteral("YES");
    PrawaDodatkowe = QStringLiteral("NEW");
    for (const char* s :
         {"SEEK", "EDIT", "NEW", "AKCEPTACJA", "PKSEEK", "PKEDIT", "PKNEW", "DODSEEK", "DODEDIT", "DODNEW"})
        SetUserState(QString::fromLatin1(s), true);
    ORokChange();
    RejestrChange();
    OMiesiacChange();
}

void TfrmDekretacjaMagazynuTemplate::UstawRok(int ARok) {
    ORok->setCurrentIndex(ORok->findData(ARok));
}

void TfrmDekretacjaMagazynuTemplate::UstawMiesiac(int AMiesiac) {
    OMiesiac->setCurrentIndex(AMiesiac - 1);
}

void TfrmDekretacjaMagazynuTemplate::UstawRejestr(const QString& AWartosc) {
    Rejestr->setCurrentIndex(Rejestr->findData(AWartosc));
}

void TfrmDekretacjaMagazynuTemplate::ORokChange() {
    const int rok = ORok->currentData().toInt();
    if (rok != Rok()) {
        PobierzWykazDefinicji(rok, Typ, {});
        SetRok(rok);
        DefinicjaKsiegowaWgRodzaju(Magazyn(), Typ_dokum(), PodTyp_dokum());
    }
    m_warunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuRok"))->SetAsString(QString::number(rok));
    WyczyscWyniki();
    OdswiezRezerwacje();
}

void TfrmDekretacjaMagazynuTemplate::OMiesiacChange() {
    const int miesiac = OMiesiac->currentData().toInt();
    SetMiesiac(miesiac);
    m_warunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuMiesiac"))
        ->SetAsString(QString::number(miesiac));
    WyczyscWyniki();
    OdswiezRezerwacje();
}

void TfrmDekretacjaMagazynuTemplate::RejestrChange() {
    const QString wartosc = Rejestr->currentData().toString();
    const QStringList czesci = wartosc.split(u';');
    const QString kierunek = czesci.value(0);
    const QString rodzaj = czesci.value(1);
    const QString podrodzaj = czesci.value(2);
    if (kierunek != Przych_rozch() || rodzaj != Typ_dokum() || podrodzaj != PodTyp_dokum()) {
        SetPrzych_rozch(kierunek);
        SetTyp_dokum(rodzaj);
        SetPodTyp_dokum(podrodzaj);
        if (!rodzaj.isEmpty())
            DefinicjaKsiegowaWgRodzaju(Magazyn(), rodzaj, podrodzaj);
        else
            SetDefinicjaDokKsiegowego(0);
    }
    m_warunki.FieldByName(QStringLiteral("WykazDokumentowMagazynuPelnyTyp"))->SetAsString(wartosc);
    WyczyscWyniki();
    OdswiezRezerwacje();
}

void TfrmDekretacjaMagazynuTemplate::WyczyscWyniki() {
    Uwagi->clear();
    Ilosc->clear();
    Winien->clear();
    Ma->clear();
    LBledy->hide();
}

void TfrmDekretacjaMagazynuTemplate::OdswiezRezerwacje() {
    TfrmDokumentyMagazynoweTemplate::OdswiezRezerwacje();
    m_dostepna = false;
    QString status;
    if (Rok() == 0 || Przych_rozch().isEmpty() || Typ_dokum().isEmpty() || PodTyp_dokum().isEmpty()) {
        ZwolnienieZasobow();
        status = QStringLiteral("???");
    } else if (DefinicjaDokKsiegowego() <= 0) {
        ZwolnienieZasobow();
        status = QStringLiteral("Brak definicji dekretacji");
    } else if (RezerwacjaZasobow(Rok(), Miesiac(), Typ_dokum(), PodTyp_dokum(), Magazyn(), 0)) {
        m_dostepna = true;
    } else {
        status = TKvnSystemData::Program().IsMonthOpen(Miesiac(), Rok())
                     ? QStringLiteral("Rejestr zablokowany do zapisu")
                     : QStringLiteral("Miesiąc jest zamknięty");
    }
    StatusPanel->setText(status);
}

void TfrmDekretacjaMagazynuTemplate::KvnTestForm() {
    TfrmDokumentyMagazynoweTemplate::KvnTestForm();
    if (!Installed())
        return;
    SetFormState(QStringLiteral("DEKRETACJADOSTEPNA"), m_dostepna);
    SetFormState(QStringLiteral("WCZASIEDEKRETACJI"), m_wCzasie);
    ORok->setEnabled(!m_wCzasie);
    OMiesiac->setEnabled(!m_wCzasie);
    Rejestr->setEnabled(!m_wCzasie);
}

void TfrmDekretacjaMagazynuTemplate::DoLogu(const QString& tekst, bool nowaLinia) {
    // A month's run logs thousands of lines: they are gathered and shown, with a repaint of the
    // window, a few times a second instead of at each one (the repaint and layout of every line
    // took a quarter of the run). What the log reads in the end is the same.
    if (nowaLinia && (!m_logCzeka.isEmpty() || !Uwagi->document()->isEmpty()))
        m_logCzeka += u'\n';
    m_logCzeka += tekst;
    if (!m_logPokazany.isValid() || m_logPokazany.elapsed() >= kOdstepPokazuLogu)
        PokazLog();
}

void TfrmDekretacjaMagazynuTemplate::PokazLog() {
    if (!m_logCzeka.isEmpty()) {
        QTextCursor kursor(Uwagi->document());
        kursor.movePosition(QTextCursor::End);
        kursor.insertText(m_logCzeka);
        m_logCzeka.clear();
        Uwagi->verticalScrollBar()->setValue(Uwagi->verticalScrollBar()->maximum());
    }
    QCoreApplication::processEvents();
    m_logPokazany.start();
}

void TfrmDekretacjaMagazynuTemplate::Dekretuj() {
    WyczyscWyniki();
    m_wCzasie = true;
    const KvnWaitCursor kursor;
    ActionList()->UpdateFormState(true, true);
    m_logCzeka.clear();
    m_logPokazany.invalidate();
    const auto koniec = qScopeGuard([this] {
        PokazLog();
        m_biezacyObrot = 0;
        m_wCzasie = false;
        OdswiezRezerwacje();
        ActionList()->UpdateFormState(true, true);
    });
    TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    // The run logs what the document checks would ask one document at a time.
    const bool testy = dk.TestyPoprawnosci;
    dk.TestyPoprawnosci = false;
    // Each document's sides are read from the header just written and the document let go: not
    // read back from the database.
    const bool odczyt = dk.OdczytPoDekretacji;
    dk.OdczytPoDekretacji = false;
    const auto przywroc = qScopeGuard([&dk, testy, odczyt] {
        dk.TestyPoprawnosci = testy;
        dk.OdczytPoDekretacji = odczyt;
    });
    dm.WykazDokumentowMagazynuOtworz(m_warunki);
    TKvnClientDataSet& wykaz = *dm.WykazDokumentowMagazynu();
    if (!wykaz.Active() || wykaz.IsEmpty())
        throw EKvnError(QStringLiteral("Brak dokumentów do dekretacji"));
    // The list's rows are read first: posting opens documents in the same module.
    struct Obrot {
        int klucz;
        QString opis;
    };
    QList<Obrot> obroty;
    for (wykaz.First(); !wykaz.Eof(); wykaz.Next()) {
        const QDateTime data = Data(wykaz, "DATA_WYST");
        obroty.append(
            {Liczba(wykaz, "KLUCZ"),
             Tekst(wykaz, "TYP_DOKUM") + u' ' + Tekst(wykaz, "NR_DOKUM_TRIM") +
                 (data.isValid() ? QStringLiteral(" z ") + data.date().toString(QStringLiteral("dd.MM.yyyy"))
                                 : QString())});
    }
    wykaz.Close();
    // The register month's documents are held for the whole run, all reserved in one step (one
    // per document made the run many times slower than its posting), beside the register month
    // the window holds and inside the run's transaction, and given back at its end: another
    // workstation cannot open one of them for editing while the run goes on.
    QList<int> klucze;
    for (const Obrot& o : obroty)
        klucze.push_back(o.klucz);
    const QList<int> listaZarezerwowanych = RezerwacjaDokumentow(klucze);
    const QSet<int> zarezerwowane(listaZarezerwowanych.begin(), listaZarezerwowanych.end());
    const auto zwolnij = qScopeGuard([this] {
        try {
            ZwolnienieDokumentow();
        } catch (const std::exception&) {
            // Only on the way out of a failed run: its rollback undoes the reservation anyway.
        }
    });
    int ilosc = 0;
    double winien = 0;
    double ma = 0;
    for (const Obrot& o : obroty) {
        DoLogu(o.opis, true);
        if (!zarezerwowane.contains(o.klucz)) {
            DoLogu(QStringLiteral(" --> dokument zablokowany"), false);
            LBledy->show();
        } else {
            m_biezacyObrot = o.klucz;
            objMagazynu()->OtworzDokumentObrotu(o.klucz);
            DokumentWgOryginalu(Rok(), Miesiac(), o.klucz);
            if (BiezacyDokument() <= 0 || dk.KluczDokumentu() <= 0) {
                SetBiezacyDokument(0);
                dk.PobierzNumerDokumentu();
                KvnDataSet& h = *dk.DokumentyKsiegowe();
                DoEdycji(h);
                h.FieldByName(QStringLiteral("ORYGINAL")).SetAsInteger(o.klucz);
                h.FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(Magazyn());
                h.FieldByName(QStringLiteral("SYMBOL")).SetAsString(o.opis.left(40));
                dk.DokumentyZapisz();
            }
            dm.DekretujDokumentObrotu(o.klucz);
            // The sides are those the posting wrote into the header, without another round trip.
            const KvnDataSet& h = *dk.DokumentyKsiegowe();
            const KvnDataSet& p = *dk.PozDokumentowKsiegowych();
            if (MaWiersz(h) && p.Active() && p.RecordCount() > 0) {
                const KvnCurrency w = KwotaPola(h, "WINIEN");
                const KvnCurrency m = KwotaPola(h, "MA");
                winien = RoundValue(winien + w.ToDouble(), 2);
                ma = RoundValue(ma + m.ToDouble(), 2);
                DoLogu(QStringLiteral(" : WN = ") + Kwota(w.ToDouble()) + QStringLiteral(", MA = ") +
                           Kwota(m.ToDouble()),
                       false);
                if (w != m) {
                    DoLogu(QStringLiteral(" --> niezgodność stron"), false);
                    LBledy->show();
                }
            } else {
                DoLogu(QStringLiteral(" --> brak dekretacji"), false);
                LBledy->show();
            }
            m_biezacyObrot = 0;
            objMagazynu()->ZamknijDokumentObrotu();
            WyczyscDane();
        }
        ++ilosc;
        Ilosc->setText(QString::number(ilosc));
        Winien->setText(Kwota(winien));
        Ma->setText(Kwota(ma));
    }
    ZwolnienieDokumentow();
}

TfrmDekretacjaApteczki::TfrmDekretacjaApteczki(QWidget* parent) : TfrmDekretacjaMagazynuTemplate(parent) {
    setWindowTitle(QStringLiteral("Dekretacja dokumentów apteczki"));
    Typ = QStringLiteral("E");
    SetTypMaterialu(QStringLiteral("L"));
}

QStringList TfrmDekretacjaApteczki::WykazRejestrow() const {
    return {QStringLiteral("+;MM+;ZAP=Przychody -> Z apteki"),
            QStringLiteral("+;MM+;ZOD=Przychody -> Z innej apteczki"),
            QStringLiteral("+;PZ;REC=Przychody -> Zakup leków"),
            QStringLiteral("+;PZ;DRY=Przychody -> Dary"),
            QStringLiteral("+;PZ;IMD=Przychody -> Import docelowy"),
            QStringLiteral("+;IP;LPC=Przychody -> Leki pacjenta"),
            QStringLiteral("+;IP;XXX=Przychody -> Inny przychód"),
            QString(),
            QStringLiteral("/;P+-;XXX=Przeszacowania"),
            QString(),
            QStringLiteral("-;RW;PLP=Rozchody -> Podanie pacjentom"),
            QStringLiteral("-;MM-;PNO=Rozchody -> Do innej apteczki"),
            QStringLiteral("-;MM-;ZDA=Rozchody -> Zwrot do apteki"),
            QStringLiteral("-;RW;RWO=Rozchody -> Rozchód oddziału"),
            QStringLiteral("-;RW;XXX=Rozchody -> Rozchód wewnętrzny"),
            QStringLiteral("-;WZ;XXX=Rozchody -> Wydanie na zewnątrz"),
            QStringLiteral("-;IR;XXX=Rozchody -> Inny rozchód")};
}

void OtworzDekretacjeApteczki(TobjFinanse& AobjFinanse, TkvnForm* AMaster) {
    QPointer<TfrmDekretacjaApteczki> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.ParamObject = &AobjFinanse, .Modal = true, .MasterForm = AMaster});
}

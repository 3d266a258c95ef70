#include "registers/firms/sTestyKont.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/firms/PoleOdczytu.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/sTestyVat.h"
#include "ui/actions/KvnAction.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/print/KvnPrinter.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kTytul = QStringLiteral("Historia sprawdzeń kont bankowych");

} // namespace

TskTestyKont::TskTestyKont(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(kTytul);
    TKvnDataSetProvider* provider = nullptr;
    m_testy = NowyZbiorRejestru(this, QStringLiteral("Testy_vat"), provider);
    m_testy->AfterScroll = [this](KvnDataSet&) { PokazDane(); };
    DataSource->SetDataSet(m_testy);
    DataList->AddColumn(QStringLiteral("KIEDY"), QStringLiteral("Kiedy testowano"));
    DataList->AddColumn(QStringLiteral("STAN_NA"), QStringLiteral("Stan na dzień"));
    DataList->AddColumn(QStringLiteral("ID"), QStringLiteral("Identyfikator"));
    DataList->AddColumn(QStringLiteral("ODPOWIEDZ"), QStringLiteral("Opis"));
    BudujStrony();

    actKomunikat = new TKvnAction(ActionList(), QStringLiteral("Otrzymany komunikat"));
    actKomunikat->SetActionStates(QStringLiteral("[FORM]\nIS_DATA\n"));
    actKomunikat->OnExecute = [this](QObject*) {
        QString wynik;
        ShowInfo(m_testy->FieldByName(QStringLiteral("DANE")).AsString(), QStringLiteral("Komunikat"), true,
                 false, wynik);
    };
    PopupMenu->addAction(actKomunikat);
    actDrukuj = new TKvnAction(ActionList(), QStringLiteral("Drukuj"));
    actDrukuj->SetActionStates(QStringLiteral("[FORM]\nIS_DATA\n"));
    actDrukuj->OnExecute = [this](QObject*) {
        if (!Question(QStringLiteral("Czy drukować historię sprawdzeń kont bankowych ?")))
            return;
        Drukuj(KvnPrinter::Create()->Device());
    };
    PopupMenu->addAction(actDrukuj);
}

void TskTestyKont::BudujStrony() {
    Strony = new QStackedWidget(this);
    m_stronaDanych = new QWidget(Strony);
    auto* dane = new QFormLayout(m_stronaDanych);
    Nazwa = PoleTylkoDoOdczytu(dane, QStringLiteral("Nazwa"));
    NIP = PoleTylkoDoOdczytu(dane, QStringLiteral("NIP"));
    Regon = PoleTylkoDoOdczytu(dane, QStringLiteral("Regon"));
    KRS = PoleTylkoDoOdczytu(dane, QStringLiteral("KRS"));
    StatusVat = PoleTylkoDoOdczytu(dane, QStringLiteral("Status VAT"));
    Reprezentanci = new QPlainTextEdit(m_stronaDanych);
    Reprezentanci->setReadOnly(true);
    dane->addRow(QStringLiteral("Reprezentanci"), Reprezentanci);
    Konta = new QPlainTextEdit(m_stronaDanych);
    Konta->setReadOnly(true);
    dane->addRow(QStringLiteral("Konta bankowe"), Konta);
    m_stronaSprawdzenia = new QWidget(Strony);
    auto* sprawdzenie = new QVBoxLayout(m_stronaSprawdzenia);
    WynikSprawdzenia = new QLabel(m_stronaSprawdzenia);
    sprawdzenie->addWidget(WynikSprawdzenia);
    sprawdzenie->addStretch(1);
    Strony->addWidget(m_stronaDanych);
    Strony->addWidget(m_stronaSprawdzenia);
    static_cast<QVBoxLayout*>(layout())->addWidget(Strony);
}

TKontekstTestowKont TKontekstTestowKont::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsString(1), qobject_cast<TdmFirmy*>(AParam)};
}

TdmFirmy* TskTestyKont::dmFirmy() const {
    return Kontekst<TKontekstTestowKont>().Firmy;
}

bool TskTestyKont::Sprawdzenie() const {
    return m_testy->FieldByName(QStringLiteral("TYP")).AsString().trimmed() == QLatin1String("S");
}

void TskTestyKont::PokazDane() {
    TdmFirmy* dm = dmFirmy();
    if (!Installed() || !dm || !m_testy->Active() || m_testy->IsEmpty())
        return;
    try {
        dm->RP_UtworzDane(m_testy->FieldByName(QStringLiteral("DANE")).AsString());
    } catch (const EKvnError&) {
        // A stored answer that no longer parses shows as empty; the row itself stays readable
        // through "Otrzymany komunikat".
    }
    const TKvnParamList& p = dm->RP_Dane();
    const QString ogolne = QStringLiteral("Ogolne");
    if (Sprawdzenie()) {
        const QString odpowiedz = m_testy->FieldByName(QStringLiteral("ODPOWIEDZ")).AsString();
        const qsizetype dwukropek = odpowiedz.indexOf(u':');
        const QString konto = dwukropek < 0 ? QString() : odpowiedz.mid(dwukropek + 1).trimmed();
        const bool przypisane =
            p.ReadAsString(ogolne, QStringLiteral("accountAssigned")) == QLatin1String("TAK");
        WynikSprawdzenia->setText(QStringLiteral("Konto bankowe ") + FormatujNumerKonta(konto) +
                                  (przypisane ? QStringLiteral(" JEST przypisane do firmy")
                                              : QStringLiteral(" NIE JEST przypisane do firmy")));
        Strony->setCurrentWidget(m_stronaSprawdzenia);
        return;
    }
    Nazwa->setText(p.ReadAsString(ogolne, QStringLiteral("nazwa")));
    NIP->setText(p.ReadAsString(ogolne, QStringLiteral("nip")));
    Regon->setText(p.ReadAsString(ogolne, QStringLiteral("regon")));
    KRS->setText(p.ReadAsString(ogolne, QStringLiteral("krs")));
    StatusVat->setText(p.ReadAsString(ogolne, QStringLiteral("statusVat")));
    Reprezentanci->setPlainText(p.ReadAsMemo(QStringLiteral("Reprezentanci")));
    Konta->setPlainText(p.ReadAsMemo(QStringLiteral("Konta")));
    Strony->setCurrentWidget(m_stronaDanych);
}

void TskTestyKont::Install() {
    const TKontekstTestowKont& kontekst = Kontekst<TKontekstTestowKont>();
    setWindowTitle(kTytul + QStringLiteral(" : ") + kontekst.OpisFirmy);
    TkvnSeekForm::Install();
    TdmFirmy::TestyKontOtworz(*m_testy, kontekst.Firma);
    m_testy->Last();
    PokazDane();
}

void TskTestyKont::KvnTestForm() {
    TkvnSeekForm::KvnTestForm();
    SetFormState(QStringLiteral("IS_DATA"), MaWiersz(*m_testy));
}

void TskTestyKont::Drukuj(QPagedPaintDevice& device) {
    QStringList linie = {windowTitle(), QString()};
    for (m_testy->First(); !m_testy->Eof(); m_testy->Next()) {
        const QString wpis = Data(m_testy->FieldByName(QStringLiteral("KIEDY")), "dd.MM.yyyy HH:mm:ss") +
                             QStringLiteral(" (") + m_testy->FieldByName(QStringLiteral("ID")).AsString() +
                             QStringLiteral(")") + QStringLiteral(" na ") +
                             Data(m_testy->FieldByName(QStringLiteral("STAN_NA")), "dd.MM.yyyy") +
                             QStringLiteral(" > ") +
                             m_testy->FieldByName(QStringLiteral("ODPOWIEDZ")).AsString();
        linie << ZawinietyWpis(wpis, 120, 35, 85);
        if (Sprawdzenie()) {
            linie << WynikSprawdzenia->text();
            continue;
        }
        for (const QString& konto : Konta->toPlainText().split(u'\n', Qt::SkipEmptyParts))
            linie << FormatujNumerKonta(konto.trimmed());
    }
    DrukujLinie(device, linie, 9);
}

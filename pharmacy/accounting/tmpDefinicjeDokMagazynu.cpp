#include "pharmacy/accounting/tmpDefinicjeDokMagazynu.h"

#include "accounting/oFinanse.h"
#include "accounting/tmpDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "pharmacy/accounting/dDefinicjeDokKsiegowych.h"
#include "registers/units/dmZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

TfrmDefinicjeDokMagazynuTemplate::TfrmDefinicjeDokMagazynuTemplate(QWidget* parent)
    : TfrmDefinicjeDokKsiegowychTemplate(parent) {
    TypZasobu = QStringLiteral("N");
    for (QWidget* w : std::initializer_list<QWidget*>{
             Procent, Operacja, Ewidencja, Etykieta(QStringLiteral("&Procent")),
             Etykieta(QStringLiteral("&Operacja")), Etykieta(QStringLiteral("&Ewidencja"))})
        if (w)
            w->hide();
    pnlDefinicji->hide();
    Rejestry = new QComboBox(pnlGora);
    Rejestry->setObjectName(QStringLiteral("Rejestry"));
    Rejestry->setMaxVisibleItems(15);
    static_cast<QHBoxLayout*>(pnlGora->layout())->insertWidget(2, Rejestry, 1);
    grdPozycji->ClearColumns();
    for (const auto& [pole, tytul] :
         std::initializer_list<std::pair<const char*, const char*>>{{"IDENT", "Ident"},
                                                                    {"OpisKwoty", "Kwota"},
                                                                    {"KontoSzablon", "Konto/szablon"},
                                                                    {"OpisStrony", "Strona"},
                                                                    {"OpisRodzajuDanych", "Rodzaj danych"},
                                                                    {"NazwaKonta", "Nazwa konta"}})
        grdPozycji->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    connect(Rejestry, &QComboBox::currentIndexChanged, this, [this] {
        if (Installed())
            RunReported([this] { ZmianaRejestru(); });
    });
    // "Nowa" makes the register's one definition of the unit and year and saves it at once.
    TdmDefinicjeDokKsiegowych& dm = *dmDefinicje();
    const auto nowaDefinicja = actDNowa->OnExecute;
    actDNowa->SetActionStates(
        QStringLiteral("[FORM]\n!EDIT\n!TYLKODOODCZYTU\n!JESTDEFINICJA\n[USER]\nNEW\n"));
    actDNowa->OnExecute = [this, &dm, nowaDefinicja](QObject* sender) {
        nowaDefinicja(sender);
        KvnDataSet& d = *dm.DefinicjeDokKsiegowych();
        d.FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(objFinanse()->Zaklad());
        d.FieldByName(QStringLiteral("NAZWA"))
            .SetAsString(QStringLiteral("Dekretacja dokumentów ") + Rejestry->currentText());
        dm.DefinicjeDokKsiegowychZapisz();
    };
    actDZapisz->setVisible(false);
    actDAnuluj->setVisible(false);
    const auto nowaPozycja = actPNowa->OnExecute;
    actPNowa->OnExecute = [this, &dm, nowaPozycja](QObject* sender) {
        nowaPozycja(sender);
        TKvnMemoRecordDataSet& memo = dm.PozDefinicjiDokKsiegowychMemo;
        DoEdycji(memo);
        memo.FieldByName(QStringLiteral("Kwota"))
            .SetAsString(m_przychRozch == u"+" ? QStringLiteral("_D+") : QStringLiteral("_D-"));
    };
}

void TfrmDefinicjeDokMagazynuTemplate::Install() {
    if (!Installed()) {
        {
            const QSignalBlocker b(Rejestry);
            for (const QString& linia : WykazRejestrow()) {
                const qsizetype rowna = linia.indexOf(u'=');
                Rejestry->addItem(rowna < 0 ? QString() : linia.mid(rowna + 1),
                                  rowna < 0 ? QString() : linia.left(rowna));
            }
            Rejestry->setCurrentIndex(0);
        }
        TobjFinanse* finanse = Kontekst<TKontekstFinansowApteczki>().Obiekt;
        NazwaZasobu = NazwaZasobuOkresu(QStringLiteral("MAGAZYN"), finanse ? finanse->Podmiot() : 0,
                                        finanse ? finanse->Zaklad() : 0, 0)
                          .chopped(2);
    }
    TfrmDefinicjeDokKsiegowychTemplate::Install();
}

void TfrmDefinicjeDokMagazynuTemplate::ZmianaRoku() {
    TfrmDefinicjeDokKsiegowychTemplate::ZmianaRoku();
    ZmianaRejestru();
}

void TfrmDefinicjeDokMagazynuTemplate::UstawRejestr(const QString& AWartosc) {
    Rejestry->setCurrentIndex(Rejestry->findData(AWartosc));
}

void TfrmDefinicjeDokMagazynuTemplate::ZmianaRejestru() {
    const QString wartosc = Rejestry->currentData().toString();
    m_rodzaj = wartosc.section(u';', 0, 0);
    m_podrodzaj = wartosc.section(u';', 1, 1);
    if (m_podrodzaj.isEmpty())
        m_podrodzaj = QStringLiteral("XXX");
    m_przychRozch =
        PodmiotParams(Podmiot()).ReadAsString(QStringLiteral("PrzychodRozchodDokumentu"), m_rodzaj);
    TdmDefinicjeDokKsiegowych& dm = *dmDefinicje();
    dm.DefinicjeDokKsiegowychWyczysc();
    if (!wartosc.isEmpty() && Rok() > 0)
        dm.DefinicjeDokKsiegowychOtworz(m_rodzaj, m_podrodzaj, objFinanse()->Zaklad());
    PrzeladujSlownikKwoty();
}

void TfrmDefinicjeDokMagazynuTemplate::KvnTestForm() {
    TfrmDefinicjeDokKsiegowychTemplate::KvnTestForm();
    Rejestry->setEnabled(!GetFormState(QStringLiteral("EDIT")));
}

TfrmDefinicjeDokAptecznych::TfrmDefinicjeDokAptecznych(QWidget* parent)
    : TfrmDefinicjeDokMagazynuTemplate(parent) {
    setWindowTitle(QStringLiteral("Definicje dekretacji dokumentów aptecznych"));
    SetTypDefinicji(QStringLiteral("E"));
    ActionList()->Info = QStringLiteral("APT");
    auto* edytor = static_cast<QFormLayout*>(pnlEdytora->layout());
    auto* memo = new KvnDataSource(this);
    memo->SetDataSet(&dmDefinicje()->PozDefinicjiDokKsiegowychMemo);
    GrupaMaterialow = new TKvnDBComboBox(pnlEdytora);
    GrupaMaterialow->setObjectName(QStringLiteral("GrupaMaterialow"));
    GrupaMaterialow->SetDataSource(memo);
    GrupaMaterialow->SetDataField(QStringLiteral("GrupaMaterialow"));
    GrupaMaterialow->SetDictionary(QStringLiteral("GrupyLeku"));
    edytor->addRow(QStringLiteral("Grupa"), GrupaMaterialow);
    TypWizyty = new TKvnDBComboBox(pnlEdytora);
    TypWizyty->setObjectName(QStringLiteral("TypWizyty"));
    TypWizyty->SetDataSource(memo);
    TypWizyty->SetDataField(QStringLiteral("TypWizyty"));
    auto* etykieta = new QLabel(QStringLiteral("Typ pobytu"), pnlEdytora);
    etykieta->setObjectName(QStringLiteral("LTypWizyty"));
    edytor->addRow(etykieta, TypWizyty);
    etykieta->hide();
    TypWizyty->hide();
}

void TfrmDefinicjeDokAptecznych::Install() {
    const bool pierwsza = !Installed();
    TfrmDefinicjeDokMagazynuTemplate::Install();
    if (!pierwsza)
        return;
    const TKvnParamList dane = TdmZaklady::UstawieniaZakladu(objFinanse()->Zaklad());
    if (dane.ReadAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("DoraviziWgTypuWizyty"), false)) {
        findChild<QLabel*>(QStringLiteral("LTypWizyty"))->show();
        TypWizyty->show();
        TypWizyty->SetLocalDictionary(TextToLines(SlownikTypowPobytow()));
    }
}

QStringList TfrmDefinicjeDokAptecznych::WykazRejestrow() const {
    return {QStringLiteral("MM+;ZAP=Z apteki"),           QStringLiteral("MM+;ZOD=Z innej apteczki"),
            QStringLiteral("PZ;REC=Zakup leków"),         QStringLiteral("PZ;DRY=Dary"),
            QStringLiteral("PZ;IMD=Import docelowy"),     QStringLiteral("IP;LPC=Leki pacjenta"),
            QStringLiteral("IP;XXX=Inny przychód"),       QStringLiteral("RW;PLP=Podanie pacjentom"),
            QStringLiteral("MM-;PNO=Do innej apteczki"),  QStringLiteral("MM-;ZDA=Zwrot do apteki"),
            QStringLiteral("RW;RWO=Rozchód oddziału"),    QStringLiteral("RW;XXX=Rozchód wewnętrzny"),
            QStringLiteral("WZ;XXX=Wydanie na zewnątrz"), QStringLiteral("IR;XXX=Inny rozchód"),
            QStringLiteral("P+-=Przeszacowanie"),         QString()};
}

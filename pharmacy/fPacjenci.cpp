#include "pharmacy/fPacjenci.h"

#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"

#include <QFormLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pharmacy {

TfrmPacjenci::TfrmPacjenci(QWidget* parent) : TfrmPacjenciTemplate(parent) {
    setWindowTitle(QStringLiteral("Dane osoby"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=KARTOTEKI\nPRAWO=PACJENCI\nRODZAJ=F\nTYPDOTYCZY=\n"));
    QFormLayout* f = UkladDanychOsobowych();
    const struct {
        const char* etykieta;
        const char* kolumna;
    } pola[] = {{"Nr domu", "ADRDOM"},
                {"Nr lokalu", "ADRLOKAL"},
                {"Ulica", "ADRULICA"},
                {"Miejscowość", "ADRMIEJSCOWOSC"},
                {"Kod pocztowy", "ADRKODPOCZTOWY"},
                {"Adres E-MAIL", "ADRMAIL"}};
    for (const auto& p : pola)
        DodajEdycje(tsDaneOsobowe, f, QString::fromUtf8(p.etykieta), QString::fromLatin1(p.kolumna),
                    srcPacjenci, actCanEdit);
    // The phone is shown only: no edit lock ever opens it.
    DodajEdycje(tsDaneOsobowe, f, QStringLiteral("Telefon"), QStringLiteral("ADRTELEFON"), srcPacjenci,
                nullptr);
    Blokada = new TKvnDBCheckBox(QStringLiteral("Blokada"), tsDaneOsobowe);
    Blokada->setObjectName(QStringLiteral("Blokada"));
    Blokada->ValueChecked = QStringLiteral("N");
    Blokada->ValueUnchecked = QStringLiteral("T");
    Blokada->SetDataSource(srcPacjenci);
    Blokada->SetDataField(QStringLiteral("AKTYWNY"));
    f->addRow(QString(), Blokada);
    tsUwagi = new QWidget;
    auto* u = new QVBoxLayout(tsUwagi);
    Uwagi = new TKvnDBMemo(tsUwagi);
    Uwagi->setObjectName(QStringLiteral("Uwagi"));
    Uwagi->SetDataSource(srcPacjenci);
    Uwagi->SetDataField(QStringLiteral("UWAGI"));
    u->addWidget(Uwagi, 1);
    PageControl->addTab(tsUwagi, QStringLiteral("Uwagi"));
}

TfrmPacjenci::~TfrmPacjenci() = default;

void TfrmPacjenci::Install() {
    if (!Installed())
        if (TKvnDBEdit* telefon = Edycja(QStringLiteral("ADRTELEFON")))
            telefon->SetReadOnly(true);
    TfrmPacjenciTemplate::Install();
}

int NowaOsoba(QObject* AKontekst) {
    QPointer<TfrmPacjenci> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    DodanyPacjent = 0;
    if (!OpenForm(okno, {.Args = {false, true, 0}, .ParamObject = AKontekst, .Modal = true}))
        return 0;
    return std::max(DodanyPacjent, 0);
}

} // namespace pharmacy

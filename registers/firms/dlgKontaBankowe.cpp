#include "registers/firms/dlgKontaBankowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnDbFunc.h"
#include "registers/firms/PoleOdczytu.h"
#include "registers/firms/dmFirmy.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

const QString kTytul = QStringLiteral("Konta bankowe i inne dane na dzień");

} // namespace

TdlgKontaBankowe::TdlgKontaBankowe(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(kTytul);
    auto* strona = new QWidget(this);
    auto* f = new QFormLayout(strona);
    Nazwa = PoleTylkoDoOdczytu(f, QStringLiteral("Nazwa"));
    NIP = PoleTylkoDoOdczytu(f, QStringLiteral("NIP"));
    Regon = PoleTylkoDoOdczytu(f, QStringLiteral("Regon"));
    KRS = PoleTylkoDoOdczytu(f, QStringLiteral("KRS"));
    StatusVat = PoleTylkoDoOdczytu(f, QStringLiteral("Status VAT"));
    Reprezentanci = new QPlainTextEdit(strona);
    Reprezentanci->setReadOnly(true);
    f->addRow(QStringLiteral("Reprezentanci"), Reprezentanci);
    Konta = new QListWidget(strona);
    f->addRow(QStringLiteral("Konta bankowe"), Konta);
    ZapamietajWykaz = new QCheckBox(QStringLiteral("Zapamiętaj wykaz kont"), strona);
    ZapamietajKonto = new QCheckBox(QStringLiteral("Zapamiętaj wskazane konto"), strona);
    f->addRow(QString(), ZapamietajWykaz);
    f->addRow(QString(), ZapamietajKonto);
    DataLayout()->addWidget(strona);
    resize(640, 520);
}

TKontekstKontBankowych TKontekstKontBankowych::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {.Dzien = QDate::fromString(AArgs.ArgsAsString(0), QStringLiteral("dd.MM.yyyy")),
            .Firmy = qobject_cast<TdmFirmy*>(AParam)};
}

TdmFirmy* TdlgKontaBankowe::dmFirmy() const {
    return Kontekst<TKontekstKontBankowych>().Firmy;
}

void TdlgKontaBankowe::Install() {
    TdlgDialogs::Install();
    setWindowTitle(kTytul + QStringLiteral(" : ") +
                   Kontekst<TKontekstKontBankowych>().Dzien.toString(QStringLiteral("dd.MM.yyyy")));
    const TdmFirmy* dm = dmFirmy();
    if (!dm)
        return;
    const TKvnParamList& p = dm->RP_Dane();
    const QString ogolne = QStringLiteral("Ogolne");
    Nazwa->setText(p.ReadAsString(ogolne, QStringLiteral("nazwa")));
    NIP->setText(p.ReadAsString(ogolne, QStringLiteral("nip")));
    Regon->setText(p.ReadAsString(ogolne, QStringLiteral("regon")));
    KRS->setText(p.ReadAsString(ogolne, QStringLiteral("krs")));
    StatusVat->setText(p.ReadAsString(ogolne, QStringLiteral("statusVat")));
    Reprezentanci->setPlainText(p.ReadAsMemo(QStringLiteral("Reprezentanci")));
    Konta->clear();
    for (const QString& konto : p.ReadAsMemo(QStringLiteral("Konta"))
                                    .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        Konta->addItem(konto);
    const bool saKonta = Konta->count() > 0;
    ZapamietajWykaz->setChecked(false);
    ZapamietajKonto->setChecked(false);
    ZapamietajWykaz->setEnabled(saKonta);
    ZapamietajKonto->setEnabled(saKonta);
    if (saKonta)
        Konta->setCurrentRow(0);
}

void TdlgKontaBankowe::OkExecute() {
    TdmFirmy* dm = dmFirmy();
    if (dm && (ZapamietajWykaz->isChecked() || ZapamietajKonto->isChecked())) {
        TKvnClientDataSet& firma = *dm->Firmy();
        if (!Edytowany(firma))
            firma.Edit();
        if (ZapamietajWykaz->isChecked()) {
            QStringList konta;
            for (int i = 0; i < Konta->count(); ++i)
                konta << Konta->item(i)->text();
            KvnField& dane = firma.FieldByName(QStringLiteral("DANE"));
            TKvnParamList ustawienia(dane.AsString());
            ustawienia.SetSection(QStringLiteral("KontaBankowe"), konta, aplmClear);
            dane.SetAsString(ustawienia.ParamText());
        }
        if (ZapamietajKonto->isChecked() && Konta->currentItem())
            firma.FieldByName(QStringLiteral("KONTO")).SetAsString(Konta->currentItem()->text());
    }
    TdlgDialogs::OkExecute();
}

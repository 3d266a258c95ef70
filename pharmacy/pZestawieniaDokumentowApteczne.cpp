#include "pharmacy/pZestawieniaDokumentowApteczne.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace {

const QStringList kSprawozdawanie = {QStringLiteral("Wszystko"), QStringLiteral("Sprawozdawane"),
                                     QStringLiteral("Do wysłania"), QStringLiteral("Wysłane")};

} // namespace

TprnZestawieniaDokumentowApteczne::TprnZestawieniaDokumentowApteczne(QWidget* parent)
    : TprnZestawieniaDokumentowTemplate(parent) {
    NadajPrawaApteczki();
    auto* f = static_cast<QFormLayout*>(tsStandard->layout());
    DoNFZ = new TKvnRadioGroup(QStringLiteral("Sprawozdawanie chemioterapii do NFZ"), tsStandard);
    DoNFZ->setObjectName(QStringLiteral("DoNFZ"));
    DoZSMOPL = new TKvnRadioGroup(QStringLiteral("Sprawozdawanie do ZSMOPL"), tsStandard);
    DoZSMOPL->setObjectName(QStringLiteral("DoZSMOPL"));
    for (TKvnRadioGroup* g : {DoNFZ, DoZSMOPL}) {
        g->SetItems(kSprawozdawanie);
        g->SetColumns(4);
        g->SetItemIndex(0);
        f->addRow(g);
    }
    lTypWizyty = new QLabel(QStringLiteral("Typ pobytu"), tsStandard);
    TypWizyty = new QComboBox(tsStandard);
    TypWizyty->setObjectName(QStringLiteral("TypWizyty"));
    f->addRow(lTypWizyty, TypWizyty);
}

TprnZestawieniaDokumentowApteczne::~TprnZestawieniaDokumentowApteczne() = default;

QString TprnZestawieniaDokumentowApteczne::WzorzecRaportu(const QString& AKod) const {
    return QStringLiteral(":/pharmacy/printouts/ZDM_%1.xml").arg(AKod);
}

void TprnZestawieniaDokumentowApteczne::Install() {
    TprnZestawieniaDokumentowTemplate::Install();
    WypelnijTypyWizyty(lTypWizyty, TypWizyty, false);
}

void TprnZestawieniaDokumentowApteczne::UstawWarunkiWykazu() {
    Warunki().FieldByName(QStringLiteral("WykazObrotowDoNFZ"))->SetAsInteger(DoNFZ->ItemIndex());
    Warunki().FieldByName(QStringLiteral("WykazObrotowDoZSMOPL"))->SetAsInteger(DoZSMOPL->ItemIndex());
    Warunki().FieldByName(QStringLiteral("TypWizyty"))->SetAsString(TypWizyty->currentData().toString());
}

void TprnZestawieniaDokumentowApteczne::UstawWarunkiRaportu() {
    TprnZestawieniaDokumentowTemplate::UstawWarunkiRaportu();
    const QString kod = GetReportType();
    if (kod != u"WDK" && kod != u"SDK")
        return;
    QStringList zakres{WarunekZakresu};
    for (TKvnRadioGroup* g : {DoNFZ, DoZSMOPL})
        if (g->ItemIndex() > 0)
            zakres << g->title() + QStringLiteral(": ") + kSprawozdawanie.value(g->ItemIndex());
    if (!TypWizyty->currentData().toString().isEmpty())
        zakres << TypWizyty->currentText();
    zakres.removeAll(QString());
    WarunekZakresu = zakres.join(QStringLiteral(", "));
}

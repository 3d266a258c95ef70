#include "accounting/gPrzeksiegowanieVat.h"

#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QPointer>

int PrzeksiegowanieRok = 0;
int PrzeksiegowanieMiesiac = 0;
int PrzeksiegowanieIloscMiesiecy = 0;
KvnCurrency PrzeksiegowanieNetto;
int PrzeksiegowanieRodzaj = 0;
bool PrzeksiegowanieBezWyksiegowania = false;

QString BladPrzeksiegowaniaVat(int ARokVat, int AMiesiacVat, int ARok, int AMiesiac, int AIloscMiesiecy,
                               KvnCurrency ANetto, int ARodzaj) {
    if (ARok * 100 + AMiesiac < ARokVat * 100 + AMiesiacVat)
        return QStringLiteral("Przeksięgowanie do tyłu nie jest możliwe");
    const KvnCurrency zero;
    if (ARodzaj >= 2)
        return ANetto == zero ? QStringLiteral("Brak kwoty jednorazowego księgowania") : QString();
    if (AIloscMiesiecy < 0 || ANetto < zero)
        return QStringLiteral("Ujemne wartości nie są dopuszczalne");
    if (AIloscMiesiecy > 0 && ANetto > zero)
        return QStringLiteral("Podajemy albo ilość miesięcy albo kwotę netto w miesiącu");
    if (AIloscMiesiecy == 0 && ANetto == zero)
        return QStringLiteral("Brak ilości miesięcy lub kwoty netto w miesiącu");
    return {};
}

bool ParametryPrzeksiegowaniaVat(int ARok, int AMiesiac) {
    QPointer<TdlgPrzeksiegowanieVat> dialog;
    return ExecuteDialog(dialog, TKontekstPrzeksiegowaniaVat{ARok, AMiesiac});
}

TdlgPrzeksiegowanieVat::TdlgPrzeksiegowanieVat(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Przeksięgowanie VAT na kolejne miesiące"));
    auto* f = new QFormLayout;
    DataLayout()->addLayout(f);
    auto* okres = new QHBoxLayout;
    Miesiac = new TKvnComboBox(this);
    Miesiac->setObjectName(QStringLiteral("Miesiac"));
    Miesiac->SetDictionary(QStringLiteral("Miesiace"));
    Miesiac->SetInit(QStringLiteral("1"));
    Rok = new TKvnComboBox(this);
    Rok->setObjectName(QStringLiteral("Rok"));
    Rok->SetDictionary(QStringLiteral("Lata"));
    okres->addWidget(Miesiac);
    okres->addWidget(Rok);
    f->addRow(QStringLiteral("Miesiąc początkowy"), okres);
    IloscMiesiacy = new TKvnEdit(this);
    IloscMiesiacy->setObjectName(QStringLiteral("IloscMiesiacy"));
    IloscMiesiacy->setValidator(new QIntValidator(0, 9999, IloscMiesiacy));
    f->addRow(QStringLiteral("Ilość miesięcy"), IloscMiesiacy);
    Netto = new TKvnEdit(this);
    Netto->setObjectName(QStringLiteral("Netto"));
    Netto->NumberFormat = QStringLiteral("### ### ##0.00");
    f->addRow(QStringLiteral("lub kwota netto w miesiącu"), Netto);
    Rodzaj = new TKvnRadioGroup(QStringLiteral("Rodzaj"), this);
    Rodzaj->setObjectName(QStringLiteral("Rodzaj"));
    Rodzaj->SetColumns(3);
    Rodzaj->SetItems({QStringLiteral("Kolejne miesiące"), QStringLiteral("Kolejne lata"),
                      QStringLiteral("Jednorazowa kwota")});
    Rodzaj->SetItemIndex(0);
    DataLayout()->addWidget(Rodzaj);
    WskaznikWyksiegowania =
        new TKvnCheckBox(QStringLiteral("Bez wyksięgowywania z bieżącego miesiąca"), this);
    WskaznikWyksiegowania->setObjectName(QStringLiteral("WskaznikWyksiegowania"));
    DataLayout()->addWidget(WskaznikWyksiegowania);
    for (int i = 0; i < Rodzaj->ButtonCount(); ++i)
        connect(Rodzaj->Button(i), &QRadioButton::toggled, this, [this] { PokazWyksiegowanie(); });
    PokazWyksiegowanie();
}

TdlgPrzeksiegowanieVat::~TdlgPrzeksiegowanieVat() = default;

void TdlgPrzeksiegowanieVat::PokazWyksiegowanie() {
    WskaznikWyksiegowania->setVisible(Rodzaj->ItemIndex() == 2);
}

void TdlgPrzeksiegowanieVat::Install() {
    FRokVat = Kontekst<TKontekstPrzeksiegowaniaVat>().RokVat;
    FMiesiacVat = Kontekst<TKontekstPrzeksiegowaniaVat>().MiesiacVat;
    int rok = FRokVat;
    int miesiac = FMiesiacVat + 1;
    if (miesiac > 12) {
        miesiac = 1;
        ++rok;
    }
    Miesiac->SetIValue(miesiac);
    Rok->SetInit(QString::number(rok));
    Rok->SetIValue(rok);
    TdlgDialogs::Install();
}

void TdlgPrzeksiegowanieVat::OkExecute() {
    const int rok = Rok->IValue();
    const int miesiac = Miesiac->IValue();
    const int ilosc = IloscMiesiacy->AsInteger();
    const KvnCurrency netto = KvnCurrency::FromDouble(Netto->AsFloat()).Rounded();
    const int rodzaj = Rodzaj->ItemIndex();
    if (const QString blad = BladPrzeksiegowaniaVat(FRokVat, FMiesiacVat, rok, miesiac, ilosc, netto, rodzaj);
        !blad.isEmpty())
        throw EKvnError(blad);
    PrzeksiegowanieRok = rok;
    PrzeksiegowanieMiesiac = miesiac;
    PrzeksiegowanieIloscMiesiecy = ilosc;
    PrzeksiegowanieNetto = netto;
    PrzeksiegowanieRodzaj = rodzaj;
    PrzeksiegowanieBezWyksiegowania = WskaznikWyksiegowania->isChecked();
    accept();
}

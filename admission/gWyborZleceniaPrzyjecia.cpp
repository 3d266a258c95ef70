#include "admission/gWyborZleceniaPrzyjecia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QLabel>
#include <QVBoxLayout>

const QString TdlgWyborZleceniaPrzyjecia::kOpis =
    QStringLiteral("Pacjent oczekuje na przyjęcie do szpitala, akceptacja oznacza  realizację zlecenia");

TdlgWyborZleceniaPrzyjecia::TdlgWyborZleceniaPrzyjecia(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Wybór zlecenia przyjęcia"));
    ePacjent = new TKvnDBEdit(this);
    ePacjent->setObjectName(QStringLiteral("ePacjent"));
    ePacjent->SetReadOnly(true);
    lOpis = new QLabel(kOpis, this);
    lOpis->setObjectName(QStringLiteral("lOpis"));
    lOpis->setWordWrap(true);
    Zlecenia = new TKvnDBGrid(this);
    Zlecenia->setObjectName(QStringLiteral("Zlecenia"));
    Zlecenia->SetReadOnly(true);
    Zlecenia->setSelectionBehavior(QAbstractItemView::SelectRows);
    Zlecenia->AddColumn(QStringLiteral("DATA"), QStringLiteral("Z dnia"));
    Zlecenia->AddColumn(QStringLiteral("NA_KIEDY"), QStringLiteral("Na kiedy"));
    Zlecenia->AddColumn(QStringLiteral("zlc_NazwaZakladu"), QStringLiteral("Na oddział"));
    DataLayout()->addWidget(ePacjent);
    DataLayout()->addWidget(lOpis);
    DataLayout()->addWidget(Zlecenia, 1);
    resize(560, 320);
}

TKontekstWyboruZleceniaPrzyjecia TKontekstWyboruZleceniaPrzyjecia::ZArgumentow(const TKvnArgs& AArgs,
                                                                               QObject* AParam) {
    return {AArgs.ArgsAsString(0), dynamic_cast<TobjDaneWizyty*>(AParam)};
}

void TdlgWyborZleceniaPrzyjecia::Install() {
    TdlgDialogs::Install();
    const TKontekstWyboruZleceniaPrzyjecia& k = Kontekst<TKontekstWyboruZleceniaPrzyjecia>();
    if (!m_powiazany) {
        if (k.Wizyta)
            objDaneWizyty = k.Wizyta;
        TobjDaneWizyty* obiekt = objDaneWizyty;
        if (!obiekt || !obiekt->dmZlecenieBiezace())
            throw EKvnError(QStringLiteral("Brak danych zleceń pacjenta"));
        ePacjent->SetDataSource(obiekt->dmPacjenci()->srcPacjenci());
        ePacjent->SetDataField(QStringLiteral("NazwImieAdres"));
        Zlecenia->SetDataSource(obiekt->dmZlecenieBiezace()->srcZlecenia());
        m_powiazany = true;
    }
    if (!k.OpisZlecen.isEmpty())
        lOpis->setText(k.OpisZlecen);
}

bool TdlgWyborZleceniaPrzyjecia::Wybierz(TobjDaneWizyty& AObiekt, const QString& AOpis, QWidget* AMaster) {
    QPointer<TdlgWyborZleceniaPrzyjecia> okno = new TdlgWyborZleceniaPrzyjecia();
    okno->objDaneWizyty = &AObiekt;
    return ExecuteDialog(okno, TKontekstWyboruZleceniaPrzyjecia{.OpisZlecen = AOpis, .Wizyta = &AObiekt},
                         true, AMaster);
}

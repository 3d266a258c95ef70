#include "prescriptions/window/gWystawioneRecepty.h"

#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnWaitCursor.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "prescriptions/eprescription/dE_recepta.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnDateTimePicker.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace {

constexpr int kRozmiarStrony = 10;

} // namespace

TdlgWystawioneRecepty::TdlgWystawioneRecepty(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Wystawione recepty"));
    resize(900, 600);
    btnCancel()->hide();

    m_wykaz = std::make_unique<KvnDataSet>();
    for (const char* pole : {"DataWyst", "RealOd", "RealDo"})
        m_wykaz->AddField(QLatin1String(pole), KvnFieldType::DateTime, 0);
    const struct {
        const char* nazwa;
        int dlugosc;
    } teksty[] = {{"Nazwa", 100}, {"Rodzaj", 20},     {"Status", 40},
                  {"Ilosc", 10},  {"Opakowanie", 30}, {"Odplatnosc", 5}};
    for (const auto& t : teksty)
        m_wykaz->AddField(QLatin1String(t.nazwa), KvnFieldType::String, t.dlugosc);
    m_wykaz->AddField(QStringLiteral("DoRealizacji"), KvnFieldType::Boolean, 0);
    m_wykaz->AddField(QStringLiteral("Realizacja"), KvnFieldType::Memo, 0);
    m_zrodlo = new KvnDataSource(this);
    m_zrodlo->SetDataSet(m_wykaz.get());

    auto* kryteria = new QGridLayout;
    cbDataOd = new QCheckBox(QStringLiteral("Data wystawienia od"), this);
    cbDataOd->setObjectName(QStringLiteral("cbDataOd"));
    DataOd = new TKvnDateTimePicker(this);
    DataOd->setObjectName(QStringLiteral("DataOd"));
    DataOd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cbDataDo = new QCheckBox(QStringLiteral("Data wystawienie do"), this);
    cbDataDo->setObjectName(QStringLiteral("cbDataDo"));
    DataDo = new TKvnDateTimePicker(this);
    DataDo->setObjectName(QStringLiteral("DataDo"));
    DataDo->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    kryteria->addWidget(cbDataOd, 0, 0);
    kryteria->addWidget(DataOd, 0, 1);
    kryteria->addWidget(cbDataDo, 1, 0);
    kryteria->addWidget(DataDo, 1, 1);
    kryteria->addWidget(new QLabel(QStringLiteral("Nazwa leku"), this), 2, 0);
    NazwaLeku = new QLineEdit(this);
    NazwaLeku->setObjectName(QStringLiteral("NazwaLeku"));
    kryteria->addWidget(NazwaLeku, 2, 1);
    StatusRecepty = new TKvnRadioGroup(QStringLiteral("Status recepty"), this);
    StatusRecepty->setObjectName(QStringLiteral("StatusRecepty"));
    StatusRecepty->SetItems({QStringLiteral("Wszystkie"), QStringLiteral("Wystawiona"),
                             QStringLiteral("Zablokowana"), QStringLiteral("Zrealizowana"),
                             QStringLiteral("Częściowo zrealizowana"), QStringLiteral("Anulowana")});
    StatusRecepty->SetColumns(2);
    StatusRecepty->SetItemIndex(0);
    kryteria->addWidget(StatusRecepty, 0, 2, 3, 1);
    DataLayout()->addLayout(kryteria);

    acnPobierz = new TKvnAction(ActionList(), QStringLiteral("Pobierz wykaz recept"));
    acnPobierz->setObjectName(QStringLiteral("acnPobierz"));
    acnPobierz->OnExecute = [this](QObject*) { Pobierz(); };
    auto* wiersz = new QHBoxLayout;
    auto* btnPobierz = new TKvnBitBtn(QStringLiteral("Pobierz wykaz recept"), this);
    btnPobierz->setObjectName(QStringLiteral("btnPobierz"));
    btnPobierz->SetKvnAction(acnPobierz);
    wiersz->addWidget(btnPobierz);
    wiersz->addWidget(new QLabel(QStringLiteral("Strona"), this));
    Strona = new QSpinBox(this);
    Strona->setObjectName(QStringLiteral("Strona"));
    Strona->setRange(1, 1);
    Strona->setValue(1);
    wiersz->addWidget(Strona);
    lblWynik = new QLabel(this);
    lblWynik->setObjectName(QStringLiteral("lblWynik"));
    wiersz->addWidget(lblWynik, 1);
    DataLayout()->addLayout(wiersz);

    Siatka = new TKvnDBGrid(this);
    Siatka->setObjectName(QStringLiteral("Siatka"));
    Siatka->SetDataSource(m_zrodlo);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"DataWyst", "Data wyst."}, {"RealOd", "Real. od"}, {"RealDo", "Real. do"},
                   {"Nazwa", "Nazwa"},         {"Ilosc", "Ilość"},     {"Opakowanie", "Opakowanie"},
                   {"Status", "Status"},       {"Odplatnosc", "Odpł."}};
    for (const auto& k : kolumny)
        Siatka->AddColumn(QLatin1String(k.pole), QString::fromUtf8(k.tytul));
    Siatka->SetReadOnly(true);
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataLayout()->addWidget(Siatka, 1);
    Realizacja = new TKvnDBMemo(this);
    Realizacja->setObjectName(QStringLiteral("Realizacja"));
    Realizacja->SetDataSource(m_zrodlo);
    Realizacja->SetDataField(QStringLiteral("Realizacja"));
    Realizacja->SetReadOnly(true);
    DataLayout()->addWidget(Realizacja);

    for (QCheckBox* c : {cbDataOd, cbDataDo})
        connect(c, &QCheckBox::toggled, this, [this] { ResetujStrony(); });
    for (TKvnDateTimePicker* d : {DataOd, DataDo})
        connect(d, &QDateTimeEdit::dateTimeChanged, this, [this] { ResetujStrony(); });
    connect(NazwaLeku, &QLineEdit::textChanged, this, [this] { ResetujStrony(); });
    StatusRecepty->OnClick = [this](QObject*) { ResetujStrony(); };
    connect(Strona, &QSpinBox::valueChanged, this, [this] { StronaChange(); });
}

TdlgWystawioneRecepty::~TdlgWystawioneRecepty() = default;

TKontekstWystawionychRecept TKontekstWystawionychRecept::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {qobject_cast<TdmE_recepta*>(AParam)};
}

void TdlgWystawioneRecepty::Install() {
    FStronaChange = false;
    if (!Installed) {
        FdmE_recepta = Kontekst<TKontekstWystawionychRecept>().E_recepta;
        const QDate dzis = KvnClock::Instance().Now().date();
        DataOd->setDate(dzis.addDays(-90));
        DataDo->setDate(dzis);
    }
    TdlgDialogs::Install();
    ResetujStrony();
}

void TdlgWystawioneRecepty::ResetujStrony() {
    lblWynik->clear();
    Strona->setRange(1, 1);
    Strona->setValue(1);
    FZmiany = true;
}

void TdlgWystawioneRecepty::StronaChange() {
    if (FStronaChange)
        return;
    FStronaChange = true;
    // The spin box holds its own bounds; the value is only brought back within them.
    Strona->setValue(std::clamp(Strona->value(), Strona->minimum(), Strona->maximum()));
    FStronaChange = false;
}

void TdlgWystawioneRecepty::Pobierz() {
    if (FdmE_recepta == nullptr)
        throw EKvnError(QStringLiteral("Brak modułu e-recepty"));
    const QDateTime od = cbDataOd->isChecked() ? QDateTime(DataOd->date(), QTime()) : QDateTime();
    const QDateTime doDnia = cbDataDo->isChecked() ? QDateTime(DataDo->date(), QTime()) : QDateTime();
    if (!m_wykaz->Active())
        m_wykaz->CreateDataSet();
    m_wykaz->EmptyDataSet();
    int ilosc = 0;
    {
        const KvnWaitCursor kursor;
        FdmE_recepta->WyszukiwanieRecept(od, doDnia, NazwaLeku->text(), StatusRecepty->ItemIndex() - 1,
                                         Strona->value() - 1, m_wykaz.get(), kRozmiarStrony, ilosc);
    }
    if (m_wykaz->RecordCount() > 0) {
        m_wykaz->First();
        if (FZmiany) {
            const int strony = (ilosc + kRozmiarStrony - 1) / kRozmiarStrony;
            FStronaChange = true;
            Strona->setMaximum(std::max(strony, 1));
            FStronaChange = false;
            lblWynik->setText(QStringLiteral("Wyszukano pozycji : %1 (stron : %2)").arg(ilosc).arg(strony));
        }
        KvnInteraction::Current().ShowMessage(QStringLiteral("Dane pobrano"));
    } else {
        lblWynik->clear();
        KvnInteraction::Current().ShowMessage(QStringLiteral("Brak danych"));
    }
    FZmiany = false;
}

#include "orders/sProcedury.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "orders/dmProcedury.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const QStringList kEdycje = {QStringLiteral("Nazwa"), QStringLiteral("MKPM"), QStringLiteral("Symbol"),
                             QStringLiteral("KodBadaniaNFZ")};

} // namespace

TskProcedury::TskProcedury(QWidget* parent)
    : TkvnSeekForm(parent), m_dmProcedury(std::make_unique<TdmProcedury>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór procedury"));
    DataSource->SetDataSet(m_dmProcedury->WykazProcedur());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    CloseBeforeRefresh = true;

    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    int pozycja = 0;
    const auto dodaj = [&](const QString& caption, QWidget* control) {
        if (!caption.isEmpty())
            top->insertWidget(pozycja++, new QLabel(caption, TopPanel));
        top->insertWidget(pozycja++, control);
    };
    const auto edycja = [&](const QString& caption) {
        auto* edit = new TKvnEdit(TopPanel);
        edit->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
            OnKeyDown(sender, key, shift);
        };
        edit->OnExit = [this](QWidget* sender) { OnExit(sender); };
        dodaj(caption, edit);
        return edit;
    };
    eNazwa = edycja(QStringLiteral("&Nazwa procedury"));
    eMKPM = edycja(QStringLiteral("&ICD-9"));
    eSymbol = edycja(QStringLiteral("&Symbol"));
    eKodBadaniaNFZ = edycja(QStringLiteral("Kod NFZ"));
    cbAktywna = new TKvnComboBox(TopPanel);
    cbAktywna->SetLocalDictionary({QStringLiteral("T=Aktywna"), QStringLiteral("N=Nieaktywna")});
    cbAktywna->OnChange = [this](QWidget* sender) { OnChange(sender); };
    dodaj({}, cbAktywna);

    TKvnEdit* const edycje[] = {eNazwa, eMKPM, eSymbol, eKodBadaniaNFZ};
    for (qsizetype i = 0; i < kEdycje.size(); ++i)
        edycje[i]->RegisterOpenDataObject(kEdycje.at(i), m_openDataObject.get());
    cbAktywna->RegisterOpenDataObject(QStringLiteral("OpisAktywnej"), QStringLiteral("Aktywna"),
                                      m_openDataObject.get());
    cbAktywna->SetValue(QStringLiteral("T"));

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"OpisAktywna", " "},   {"NAZWA", "Nazwa procedury"}, {"MKPM", "ICD-9"},
                   {"SYMBOL", "Symbol"},   {"KODBADANIANFZ", "Kod NFZ"}, {"NFZ", "NFZ"},
                   {"DATA_OD", "Data od"}, {"DATA_DO", "Data do"},       {"STARA_NAZWA", "Stara nazwa"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
}

TskProcedury::~TskProcedury() {
    TKvnEdit* const edycje[] = {eNazwa, eMKPM, eSymbol, eKodBadaniaNFZ};
    for (qsizetype i = 0; i < kEdycje.size(); ++i)
        edycje[i]->UnRegisterOpenDataObject(kEdycje.at(i), m_openDataObject.get());
    cbAktywna->UnRegisterOpenDataObject(QStringLiteral("OpisAktywnej"), m_openDataObject.get());
}

void TskProcedury::OpenData(bool ARefresh) {
    TKvnClientDataSet* wykaz = m_dmProcedury->WykazProcedur();
    if (ARefresh && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    if (SeekObject || !SeekText.isEmpty() || !wykaz->Active())
        m_dmProcedury->WykazProcedurOtworz(*m_openDataObject);
}

void TskProcedury::SetResult() {
    TKvnClientDataSet* wykaz = m_dmProcedury->WykazProcedur();
    if (!wykaz->Active() || wykaz->IsEmpty())
        return;
    const int klucz = wykaz->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (klucz <= 0)
        return;
    if (auto* wywolujacy = qobject_cast<TKvnClientDataSet*>(ParamObject()))
        wywolujacy->QuickExecSQL({QStringLiteral("SELECT * FROM Procedury WHERE Klucz = :k")}, {klucz});
}

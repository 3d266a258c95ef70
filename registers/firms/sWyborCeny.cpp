#include "registers/firms/sWyborCeny.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/data/KvnDataSource.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Day numbers count from 30 December 1899.
QDate ZDniaLiczbowego(int dzien) {
    return dzien > 0 ? QDate(1899, 12, 30).addDays(dzien) : QDate();
}

} // namespace

TSkWyborCeny::TSkWyborCeny(QWidget* parent)
    : TkvnSeekForm(parent), m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór ceny"));
    CloseBeforeRefresh = true;
    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    int pozycja = 0;
    const auto dodaj = [&](QWidget* w) { top->insertWidget(pozycja++, w); };
    dodaj(new QLabel(QStringLiteral("&Cennik"), TopPanel));
    Cennik = new TKvnComboBox(TopPanel);
    Cennik->setMaxVisibleItems(20);
    Cennik->OnChange = [this](QWidget* sender) { OnChange(sender); };
    dodaj(Cennik);
    Aktywnosc = new TKvnComboBox(TopPanel);
    Aktywnosc->SetLocalDictionary({QStringLiteral("T=Aktualne"), QStringLiteral("N=Nieaktualne")});
    Aktywnosc->OnChange = [this](QWidget* sender) { OnChange(sender); };
    dodaj(Aktywnosc);
    dodaj(new QLabel(QStringLiteral("&Nazwa"), TopPanel));
    Nazwa = new TKvnEdit(TopPanel);
    m_fontOrygColor = Nazwa->palette().color(QPalette::Text);
    connect(Nazwa, &QLineEdit::textChanged, this, [this] { NazwaZmieniona(); });
    Nazwa->OnKeyDown = [this](QWidget*, int& key, Qt::KeyboardModifiers shift) {
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || shift != Qt::NoModifier)
            return;
        key = 0;
        if (MaWiersz(DataSet()))
            DataList->setFocus();
    };
    Nazwa->OnExit = [this](QWidget* sender) { OnExit(sender); };
    dodaj(Nazwa);
    DlaFirmy = new QCheckBox(TopPanel);
    connect(DlaFirmy, &QCheckBox::toggled, this, [this] {
        if (!m_wstrzymaj)
            OnChange(DlaFirmy);
    });
    dodaj(DlaFirmy);
    LPakiety = new QLabel(QStringLiteral("&Pakiety"), TopPanel);
    dodaj(LPakiety);
    Pakiety = new TKvnComboBox(TopPanel);
    Pakiety->OnChange = [this](QWidget*) {
        if (!m_wstrzymaj)
            PakietZmieniony();
    };
    dodaj(Pakiety);

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"IDENT", "Ident"},    {"NAZWA", "Nazwa ceny"},    {"OpisVat", "Stawka"},
                   {"CENA", "Z cennika"}, {"BiezacaCena", "Bieżąca"}, {"Firmowe", "Dla firmy"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
}

TSkWyborCeny::~TSkWyborCeny() {
    if (Cennik)
        Cennik->UnRegisterOpenDataObject(QStringLiteral("OpisCennika"), m_openDataObject.get());
    if (Aktywnosc)
        Aktywnosc->UnRegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), m_openDataObject.get());
}

TKontekstWyboruCeny TKontekstWyboruCeny::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsString(0),  AArgs.ArgsAsInteger(1),  AArgs.ArgsAsInteger(2),
            AArgs.ArgsAsInteger(3), AArgs.ArgsAsString(4),   AArgs.ArgsAsInteger(5),
            AArgs.ArgsAsInteger(6), AArgs.ArgsAsString(7),   AArgs.ArgsAsString(8),
            AArgs.ArgsAsBoolean(9), AArgs.ArgsAsBoolean(10), qobject_cast<TdmCennikiSprzedazy*>(AParam)};
}

void TSkWyborCeny::Install() {
    const TKontekstWyboruCeny& kontekst = Kontekst<TKontekstWyboruCeny>();
    const QString k = kontekst.Cennik > 0 ? QString::number(kontekst.Cennik) : QString();
    QString wybrany = k;
    if (Installed()) {
        m_zmiany = k != Cennik->Value() || kontekst.Firma != m_firmaWywolania ||
                   ZDniaLiczbowego(kontekst.DzienSprzedazy) != m_data || kontekst.Marza != m_iMarza ||
                   kontekst.PakietyOferowane != m_pakietyOferowane || kontekst.Pakiet != Pakiety->Value();
    } else {
        m_zmiany = true;
        m_dmCennikiSprzedazy = kontekst.CennikiSprzedazy;
        if (!m_dmCennikiSprzedazy)
            throw EKvnError(QStringLiteral("Brak modułu cenników"));
        DataSource->SetDataSet(m_dmCennikiSprzedazy->CenySprzedazy());
        m_dmCennikiSprzedazy->CenySprzedazy()->Close();
        const QStringList listy = TextToLines(kontekst.Cenniki);
        Cennik->SetLocalDictionary(listy);
        if (wybrany.isEmpty() && !listy.isEmpty())
            wybrany = listy.first().section(u'=', 0, 0);
        Cennik->SetValue(wybrany);
        m_openDataObject->FieldByName(QStringLiteral("CSRokVAT"))->SetAsInteger(kontekst.RokVat);
        Aktywnosc->SetValue(QStringLiteral("T"));
        Cennik->RegisterOpenDataObject(QStringLiteral("OpisCennika"), QStringLiteral("CSCennik"),
                                       m_openDataObject.get());
        Aktywnosc->RegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), QStringLiteral("CSAktualne"),
                                          m_openDataObject.get());
    }
    TkvnSeekForm::Install();
    m_wstrzymaj = true;
    if (!kontekst.BezWartosciPoczatkowej)
        Cennik->SetInit(k.isEmpty() ? wybrany : k);
    m_firmaWywolania = kontekst.Firma;
    m_pakietyOferowane = kontekst.PakietyOferowane;
    Pakiety->SetLocalDictionary(TextToLines(m_pakietyOferowane));
    Pakiety->SetValue(kontekst.Pakiet);
    m_data = ZDniaLiczbowego(kontekst.DzienSprzedazy);
    m_iMarza = kontekst.Marza;
    m_marza = m_iMarza / 100.0;
    m_wstrzymaj = false;
    const bool saPakiety = !m_pakietyOferowane.trimmed().isEmpty();
    LPakiety->setVisible(saPakiety);
    Pakiety->setVisible(saPakiety);
    if (saPakiety) {
        DlaFirmy->setVisible(true);
        PakietZmieniony();
    } else {
        UstawFirme(kontekst.Firma, kontekst.OpisFirmy);
    }
    Cennik->setEnabled(!kontekst.CennikZablokowany);
    RefreshOnActivate = false;
}

void TSkWyborCeny::UstawFirme(int AFirma, const QString& AOpis) {
    m_firma = AFirma;
    const bool widoczna = AFirma >= 1;
    DlaFirmy->setVisible(widoczna);
    if (widoczna)
        DlaFirmy->setText(AOpis);
    if (TKvnGridColumn* kolumna = DataList->ColumnByFieldName(QStringLiteral("Firmowe"))) {
        kolumna->Visible = widoczna;
        DataList->ColumnsChanged();
    }
}

void TSkWyborCeny::PakietZmieniony() {
    const QString pakiet = Pakiety->Value();
    int firma = m_firmaWywolania;
    m_wstrzymaj = true;
    if (!pakiet.isEmpty()) {
        bool ok = false;
        const int zPakietu = pakiet.section(u'|', 1).toInt(&ok);
        if (ok)
            firma = zPakietu;
        DlaFirmy->setChecked(true);
        DlaFirmy->setEnabled(false);
    } else {
        DlaFirmy->setEnabled(true);
    }
    m_wstrzymaj = false;
    UstawFirme(firma, firma > 0 ? OpisObiektu(QStringLiteral("K"), firma) : QString());
    if (Installed())
        OnChange(Pakiety);
}

void TSkWyborCeny::OpenData(bool ARefresh) {
    KvnDataSet* ceny = m_dmCennikiSprzedazy ? m_dmCennikiSprzedazy->CenySprzedazy() : nullptr;
    if (!ceny)
        return;
    if (ARefresh && ceny->Active()) {
        ceny->Refresh();
        return;
    }
    if (!SeekObject && SeekText.isEmpty() && ceny->Active() && !m_zmiany)
        return;
    const bool dlaFirmy = DlaFirmy->isVisible() && DlaFirmy->isChecked();
    m_openDataObject->FieldByName(QStringLiteral("CSFirma"))->SetAsInteger(dlaFirmy ? m_firma : 0);
    m_openDataObject->FieldByName(QStringLiteral("CSData"))
        ->SetAsDateTime(dlaFirmy && m_data.isValid() ? QDateTime(m_data, QTime()) : QDateTime());
    m_openDataObject->FieldByName(QStringLiteral("CSMarza"))->SetAsFloat(m_marza);
    m_openDataObject->FieldByName(QStringLiteral("CSPakiet"))
        ->SetAsString(Pakiety->Value().section(u'|', 0, 0));
    m_dmCennikiSprzedazy->CenyOtworz(*m_openDataObject);
    m_zmiany = false;
}

void TSkWyborCeny::NazwaZmieniona() {
    const QString tekst = Nazwa->text();
    // An emptied name keeps the last filter until the items are selected anew.
    if (tekst.isEmpty() || !m_dmCennikiSprzedazy)
        return;
    m_dmCennikiSprzedazy->FiltrujCene(tekst);
    KvnDataSet* ceny = m_dmCennikiSprzedazy->CenySprzedazy();
    QPalette paleta = Nazwa->palette();
    paleta.setColor(QPalette::Text, MaWiersz(*ceny) ? m_fontOrygColor : QColor(Qt::red));
    Nazwa->setPalette(paleta);
}

void UstawWyborCeny() {
    SetExtSeekHandler(QStringLiteral("CENNIKI"), [](const QVariantList& args) {
        TdmCennikiSprzedazy dm;
        QPointer<TSkWyborCeny> okno;
        TOpenFormParams params;
        params.Kontekst = TKontekstWyboruCeny{.Cenniki = args.value(0).toString(),
                                              .Cennik = args.value(1).toInt(),
                                              .RokVat = args.value(2).toInt(),
                                              .CennikiSprzedazy = &dm};
        params.Modal = true;
        params.DeleteAfterClose = true;
        SeekResultKey = 0;
        const bool wybrano = OpenForm(okno, params);
        ReleaseForm(okno);
        return wybrano ? SeekResultKey : 0;
    });
}

#include "stores/sStanyMagazynowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "platform/data/KvnDataSource.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScopeGuard>
#include <algorithm>

TskStanyMagazynowe::TskStanyMagazynowe(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór stanu"));
    CloseBeforeRefresh = true;
    FWarunki.SetState(QStringLiteral("SZUKANIE"));
    Grupa = new TKvnComboBox(TopPanel);
    Grupa->setObjectName(QStringLiteral("Grupa"));
    // Boxes set while the window is installed do not search by themselves: the caller's open list
    // stays as it is.
    Grupa->OnChange = [this](QWidget* sender) {
        if (!FInstalacja)
            OnChange(sender);
    };
    DodajDoPanelu(QStringLiteral("Grupa"), Grupa);
    Symbol = NowaEdycja(QStringLiteral("&Symbol"));
    Symbol->setObjectName(QStringLiteral("Symbol"));
    Nazwa = NowaEdycja(QStringLiteral("&Nazwa"));
    Nazwa->setObjectName(QStringLiteral("Nazwa"));
    TylkoNiezerowe = new TKvnCheckBox(QStringLiteral("Tylko niezerowe stany"), TopPanel);
    TylkoNiezerowe->setObjectName(QStringLiteral("TylkoNiezerowe"));
    TylkoNiezerowe->setChecked(true);
    TylkoNiezerowe->OnClick = [this](QWidget*) { RunReported([this] { OpenData(false); }); };
    DodajDoPanelu({}, TylkoNiezerowe);
    lTypWizyty = new QLabel(QStringLiteral("Typ pobytu"), TopPanel);
    DodajDoPanelu({}, lTypWizyty);
    TypWizyty = new TKvnComboBox(TopPanel);
    TypWizyty->setObjectName(QStringLiteral("TypWizyty"));
    TypWizyty->SetLocalDictionary(SlownikTypowPobytow().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    TypWizyty->OnChange = [this](QWidget* sender) {
        if (!FInstalacja)
            OnChange(sender);
    };
    DodajDoPanelu({}, TypWizyty);
    lTypWizyty->setVisible(false);
    TypWizyty->setVisible(false);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"OpisTypuWizyty", "Typ pobytu"},
                   {"NAZWA_HANDLOWA", "Nazwa"},
                   {"SYMBOL", "Symbol"},
                   {"POSTAC", "Postać"},
                   {"OPIS", "Opis"},
                   {"ILOSC", "Ilość"},
                   {"OpisJM_ewid", "JM"},
                   {"IloscOpak", "Opak"},
                   {"CenaOpak", "Cena"},
                   {"WARTOSC", "Wartość"},
                   {"Odchylenie", "Odchylenie"},
                   {"SERIA", "Seria"},
                   {"DATA_WAZNOSCI", "Ważność"},
                   {"NazwImie", "Pacjent"},
                   {"KOD_KRESKOWY", "Kod kreskowy"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskStanyMagazynowe::~TskStanyMagazynowe() {
    if (Installed())
        Zarejestruj(false);
    DataSource->SetDataSet(nullptr);
}

void TskStanyMagazynowe::Zarejestruj(bool AZarejestruj) {
    if (AZarejestruj) {
        Grupa->RegisterOpenDataObject(QStringLiteral("NazwaGrupy"), QStringLiteral("GrupaWykazuStanow"),
                                      &FWarunki);
        Symbol->RegisterOpenDataObject(QStringLiteral("SymbolWykazuStanow"), &FWarunki);
        Nazwa->RegisterOpenDataObject(QStringLiteral("NazwaWykazuStanow"), &FWarunki);
        TylkoNiezerowe->RegisterOpenDataObject(QStringLiteral("NiezeroweWykazuStanow"), &FWarunki);
        TypWizyty->RegisterOpenDataObject(QStringLiteral("OpisTypuWizyty"), QStringLiteral("TypWizyty"),
                                          &FWarunki, lTypWizyty);
        return;
    }
    Grupa->UnRegisterOpenDataObject(QStringLiteral("NazwaGrupy"), &FWarunki);
    Symbol->UnRegisterOpenDataObject(QStringLiteral("SymbolWykazuStanow"), &FWarunki);
    Nazwa->UnRegisterOpenDataObject(QStringLiteral("NazwaWykazuStanow"), &FWarunki);
    TylkoNiezerowe->UnRegisterOpenDataObject(QStringLiteral("NiezeroweWykazuStanow"), &FWarunki);
    TypWizyty->UnRegisterOpenDataObject(QStringLiteral("OpisTypuWizyty"), &FWarunki);
}

TKontekstWyboruStanu TKontekstWyboruStanu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {qobject_cast<TdmStanyMagazynowe*>(AParam),
            AArgs.ArgsAsChar(0),
            AArgs.ArgsAsInteger(1),
            AArgs.ArgsAsBoolean(2),
            AArgs.ArgsAsInteger(3),
            AArgs.ArgsAsInteger(4),
            AArgs.ArgsAsBoolean(5),
            AArgs.ArgsAsBoolean(6),
            AArgs.ArgsAsString(7)};
}

void TskStanyMagazynowe::Install() {
    const TKontekstWyboruStanu& kontekst = Kontekst<TKontekstWyboruStanu>();
    const QString typ = kontekst.Typ.trimmed();
    FInstalacja = true;
    const auto koniec = qScopeGuard([this] { FInstalacja = false; });
    if (!Installed()) {
        FdmStanyMagazynowe = kontekst.StanyMagazynowe;
        if (FdmStanyMagazynowe)
            DataSource->SetDataSet(FdmStanyMagazynowe->WykazStanow());
        Zarejestruj(true);
        Grupa->SetDictionary(typ == u"M" ? QStringLiteral("GrupyMaterialow") : QStringLiteral("GrupyLeku"));
    }
    const int zaklad = kontekst.Zaklad;
    if (zaklad != FZaklad && FdmStanyMagazynowe) {
        FdmStanyMagazynowe->WykazStanow()->Close();
        // Only a store that keeps its stock by visit type narrows the list to the caller's visit
        // type: the stock of any other store carries none, and would never be found.
        FWgTypuWizyty = false;
        if (auto* magazyn = FdmStanyMagazynowe->objMagazynu) {
            magazyn->SetMagazyn(zaklad);
            FWgTypuWizyty = magazyn->DoraviziWgTypuWizyty();
        }
        lTypWizyty->setVisible(FWgTypuWizyty);
        TypWizyty->setVisible(FWgTypuWizyty);
        if (!FWgTypuWizyty)
            TypWizyty->SetValue(QString());
    }
    FZaklad = zaklad;
    const bool niezerowe = kontekst.Niezerowe;
    DataList->clearSelection();
    DataList->setSelectionMode(kontekst.WieleWierszy ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
    FWarunki.FieldByName(QStringLiteral("TypWykazuStanow"))->SetAsString(typ);
    // The look-up offers only what may be given out.
    FWarunki.FieldByName(QStringLiteral("StatusWykazuStanow"))->SetAsString(QStringLiteral("A"));
    FWarunki.FieldByName(QStringLiteral("ZakladWykazuStanow"))->SetAsInteger(zaklad);
    FWarunki.FieldByName(QStringLiteral("PacjentWykazuStanow"))->SetAsInteger(kontekst.Pacjent);
    FWarunki.FieldByName(QStringLiteral("PobytWykazuStanow"))->SetAsInteger(kontekst.Pobyt);
    if (FWgTypuWizyty && !kontekst.TypWizyty.trimmed().isEmpty()) {
        TypWizyty->SetValue(kontekst.TypWizyty.trimmed());
        // A visit type the dictionary does not know still narrows the list.
        FWarunki.FieldByName(QStringLiteral("TypWizyty"))->SetAsString(kontekst.TypWizyty.trimmed());
    } else if (!FWgTypuWizyty) {
        FWarunki.FieldByName(QStringLiteral("TypWizyty"))->SetAsString(QString());
    }
    if (niezerowe)
        TylkoNiezerowe->setChecked(true);
    TylkoNiezerowe->setEnabled(!niezerowe || kontekst.NiezeroweDoWylaczenia);
    for (const char* pole : {"POSTAC", "OPIS", "NazwImie"})
        if (TKvnGridColumn* k = DataList->ColumnByFieldName(QString::fromLatin1(pole)))
            k->Visible = typ == u"L";
    if (TKvnGridColumn* k = DataList->ColumnByFieldName(QStringLiteral("OpisTypuWizyty")))
        k->Visible = FWgTypuWizyty;
    DataList->ColumnsChanged();
    if (FdmStanyMagazynowe && !FdmStanyMagazynowe->WykazStanow()->Active())
        OpenData(false);
    TkvnSeekForm::Install();
}

void TskStanyMagazynowe::OpenData(bool ARefresh) {
    if (!FdmStanyMagazynowe)
        return;
    TKvnClientDataSet* wykaz = FdmStanyMagazynowe->WykazStanow();
    if (ARefresh && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    // The boxes write their values as they change; the edits' texts count as they stand when the
    // search starts.
    FWarunki.FieldByName(QStringLiteral("NiezeroweWykazuStanow"))->SetAsBoolean(TylkoNiezerowe->isChecked());
    FWarunki.FieldByName(QStringLiteral("NazwaWykazuStanow"))->SetAsString(Nazwa->text().trimmed());
    FWarunki.FieldByName(QStringLiteral("SymbolWykazuStanow"))->SetAsString(Symbol->text().trimmed());
    FdmStanyMagazynowe->WykazStanowOtworz(FWarunki);
}

QList<TWybranyStan> TskStanyMagazynowe::WybraneStany() const {
    QList<TWybranyStan> wybrane;
    KvnDataSet* wykaz = FdmStanyMagazynowe ? FdmStanyMagazynowe->WykazStanow() : nullptr;
    if (!wykaz || !wykaz->Active() || wykaz->IsEmpty())
        return wybrane;
    const auto wiersz = [&] {
        wybrane.append({wykaz->FieldByName(QStringLiteral("MATERIAL")).AsInteger(),
                        wykaz->FieldByName(QStringLiteral("KLUCZ")).AsInteger()});
    };
    QList<int> wiersze;
    if (DataList->selectionMode() == QAbstractItemView::ExtendedSelection && DataList->selectionModel())
        for (const QModelIndex& i : DataList->selectionModel()->selectedRows())
            wiersze.append(i.row());
    if (wiersze.size() <= 1) {
        wiersz();
        return wybrane;
    }
    std::sort(wiersze.begin(), wiersze.end());
    const int biezacy = wykaz->RecNo();
    for (const int w : wiersze) {
        wykaz->SetRecNo(w + 1);
        wiersz();
    }
    wykaz->SetRecNo(biezacy);
    return wybrane;
}

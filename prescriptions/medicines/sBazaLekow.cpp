#include "prescriptions/medicines/sBazaLekow.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/grid/KvnDBGrid.h"

TskBazaLekow::TskBazaLekow(QWidget* parent)
    : TskBazaLekowWspolne(parent, QStringLiteral("Wybór produktu z bazy leków"), false) {
    RodzajBazy = new TKvnRadioGroup(QStringLiteral("Rodzaj bazy"), TopPanel);
    RodzajBazy->setObjectName(QStringLiteral("RodzajBazy"));
    RodzajBazy->SetItems({QStringLiteral("KSBLOZ"), QStringLiteral("BAZYL")});
    RodzajBazy->SetItemIndex(0);
    RodzajBazy->OnClick = [this](QWidget* sender) { OnChange(sender); };
    DodajDoPanelu({}, RodzajBazy);
    Kolumny({{"NAZWA", "Nazwa handlowa"},
             {"NAZWA_MN", "Nazwa międzynarodowa"},
             {"POSTAC", "Postać"},
             {"DAWKA", "Dawka"},
             {"OPAKOWANIE", "Opak."},
             {"PRODUCENT", "Producent"},
             {"BAZYL", "Kod produktu"}});
    DataList->setSelectionBehavior(QAbstractItemView::SelectRows);
}

TskBazaLekow::~TskBazaLekow() {
    RodzajBazy->UnRegisterOpenDataObject(QStringLiteral("OpisRodzaju"), OpenDataObject());
}

void TskBazaLekow::Ustawienia() {
    if (Kontekst<TKontekstBazyLekow>().TypBazy == 0)
        RodzajBazy->SetItemIndex(1);
    RodzajBazy->RegisterOpenDataObject(QStringLiteral("OpisRodzaju"), QStringLiteral("RodzajBazy"),
                                       OpenDataObject());
}

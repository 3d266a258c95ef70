#include "prescriptions/medicines/sProduktyLecznicze.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"

TskProduktyLecznicze::TskProduktyLecznicze(QWidget* parent)
    : TskBazaLekowWspolne(
          parent,
          QStringLiteral(
              "Wybór produktu leczniczego z wykazu Centrum Systemów Informacyjnych Ochrony Zdrowia "),
          true) {
    Kolumny({{"Nazwa", "Nazwa"},
             {"KATEGORIADOSTEPNOSCI", ""},
             {"POSTAC", "Postać"},
             {"MOC", "Moc"},
             {"Opakowanie", "Opakowanie"},
             {"ATC", "ATC"},
             {"PODMIOTODPOWIEDZIALNY", "Podmiot odpowiedzialny"},
             {"EAN", "EAN"}});
}

void TskProduktyLecznicze::Ustawienia() {
    OpenDataObject()->FieldByName(QStringLiteral("Rodzaj_produktu"))->SetAsString(QStringLiteral("P"));
}

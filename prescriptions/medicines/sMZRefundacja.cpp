#include "prescriptions/medicines/sMZRefundacja.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"

TskMZRefundacja::TskMZRefundacja(QWidget* parent)
    : TskBazaLekowWspolne(
          parent, QStringLiteral("Wybór produktu z wykazu leków refundowanych Ministerstwa Zdrowia"), false) {
    Kolumny({{"NAZWA", "Nazwa handlowa"},
             {"NAZWA_MN", "Substancja czynna"},
             {"OPAKOWANIE", "Opak."},
             {"CENA_DET", "Cena"},
             {"ODPLATNOSC", "Odpł."},
             {"FIN_LIMIT", "Limit"},
             {"DOPLATA", "Do zapłaty"},
             {"ZAKRES_WSKAZAN", "Zakres wskazań"},
             {"ZAKRES_WSKAZAN1", "Wskazania pozarejestracyjne"},
             {"GRUPA_LIMIT", "Grupa"},
             {"NAZWA_LIMIT", "limitowania"},
             {"BAZYL", "Kod kreskowy"}});
}

void TskMZRefundacja::Ustawienia() {
    OpenDataObject()->FieldByName(QStringLiteral("RodzajBazy"))->SetAsInteger(2);
}

#pragma once

#include <QString>

class KvnDataSet;

// The full number of a stock document: the trimmed number, the unit's identifier, the type (for
// drugs a subtype other than "XXX" in its place), the month and the year joined by "/", and "/K"
// after a correction.
QString ZlozNumerDokumentuMagazynowego(const QString& AIdent, const QString& ATyp, const QString& ANumer,
                                       const QString& ATypDokum, const QString& APodtypDokum,
                                       const QString& AMiesiac, const QString& ARok, const QString& AKorekta);
// The same with the identifier of the unit of the key (none below 1).
QString ZlozNumerDokumentuMagazynowegoZakladu(int AZaklad, const QString& ATyp, const QString& ANumer,
                                              const QString& ATypDokum, const QString& APodtypDokum,
                                              const QString& AMiesiac, const QString& ARok,
                                              const QString& AKorekta);
// The number of the document header the dataset stands on (its material kind in TYP);
// with no identifier given, that of the row's unit.
QString NumerDokumentuMagazynowego(const KvnDataSet& ADokument, const QString& AIdent = {});
// The number of the stock document of the key; an unknown key gives an empty number.
QString NumerObrotuMagazynu(int AKlucz);

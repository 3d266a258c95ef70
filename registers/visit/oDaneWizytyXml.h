#pragma once

#include <QString>

class KvnDataSet;
class TKvnXMLNode;

// The sections of a visit's XML documentation that come from the lists of the prescriptions,
// sick-leave and laboratory modules, walked over whatever lists those modules hand over. The
// visit-data object's builders call them with the prescriptions, sick-leave and laboratory
// modules.

// Section "Wystawione-recepty" from the positions joined with their headers (ANaglowekZRecepta:
// nothing when empty) and the positions list ARecepty, walked from its first row, whose module
// keeps the header list ANaglowekRecepty on the current position's prescription.
void XMLReceptyZPozycji(TKvnXMLNode& ANode, KvnDataSet& ANaglowekZRecepta, KvnDataSet& ARecepty,
                        KvnDataSet& ANaglowekRecepty);
// One node "Zwolnienie" per certificate, appended to the node itself.
void XMLZwolnieniaZeZbioru(TKvnXMLNode& ANode, KvnDataSet& AZwolnienia);
// The tests of a laboratory order ordered whole ("Cale:" in the order's stored choice ADane),
// from the laboratory's order components, as "badanie" nodes of the order's node.
void XMLBadaniaZlecenia(TKvnXMLNode& ASkierowanie, const QString& ADane, KvnDataSet& ASkladnikiZlecenia);

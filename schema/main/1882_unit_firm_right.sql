-- The firm of a unit decides whose service credentials the unit's users get (POSWIADCZENIA_P1), so
-- it is changed only by those the units register lets change a unit: an administrator, or a user
-- holding the register's right KARTOTEKI/ZAKLADY with EDIT or NEW (as the programs read it: his own
-- row of the rights, for no unit). Everything else of the row stays the register's as before.

CREATE OR ALTER EXCEPTION E_ZAKLADY_FIRMA_BEZ_PRAWA
  'Firmę jednostki zmienia tylko użytkownik z prawem do zmian w kartotece jednostek lub administrator';

SET TERM ^ ;
CREATE OR ALTER TRIGGER ZAKLADY_FIRMA_PRAWO FOR Zaklady
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
  IF (NEW.FIRMA IS NOT DISTINCT FROM OLD.FIRMA) THEN
    EXIT;
  IF (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE IN ('KVN_ADMINISTRATOR', 'RDB$ADMIN')) THEN
    EXIT;
  IF (NOT EXISTS(SELECT 1 FROM Prawa_uzytkownikow P JOIN Osoby O ON O.KLUCZ = P.OSOBA
                 WHERE UPPER(O.NAZWA) = CURRENT_USER AND P.KTO = 'O' AND P.ZAKLADKA = 'KARTOTEKI' AND
                       P.PRAWO = 'ZAKLADY' AND P.DOTYCZY = 0 AND TRIM(P.WARTOSC) IN ('EDIT', 'NEW'))) THEN
    EXCEPTION E_ZAKLADY_FIRMA_BEZ_PRAWA;
END^
SET TERM ; ^

GRANT SELECT ON Prawa_uzytkownikow TO TRIGGER ZAKLADY_FIRMA_PRAWO;
GRANT SELECT ON Osoby TO TRIGGER ZAKLADY_FIRMA_PRAWO;

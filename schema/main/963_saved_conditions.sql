-- A saved SQL condition runs inside other users' lists and printouts, so only those who may write
-- SQL conditions save, change or remove one: an administrator, or a user holding the right
-- ADMINISTRACYJNE/SQL with the value SQL (as the programs read it: his own row of the rights, for
-- no unit).

CREATE OR ALTER EXCEPTION E_WARUNKI_BEZ_PRAWA
  'Warunki SQL zapisuje tylko użytkownik z prawem do warunków SQL lub administrator';

SET TERM ^ ;
CREATE OR ALTER TRIGGER WARUNKI_FR_PRAWO FOR WARUNKI_FR
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 0
AS
BEGIN
  IF (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE IN ('KVN_ADMINISTRATOR', 'RDB$ADMIN') OR
      CURRENT_USER = (SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'WARUNKI_FR')) THEN
    EXIT;
  IF (NOT EXISTS(SELECT 1 FROM Prawa_uzytkownikow P JOIN Osoby O ON O.KLUCZ = P.OSOBA
                 WHERE UPPER(O.NAZWA) = CURRENT_USER AND P.KTO = 'O' AND P.ZAKLADKA = 'ADMINISTRACYJNE' AND
                       P.PRAWO = 'SQL' AND P.DOTYCZY = 0 AND
                       (';' || REPLACE(TRIM(P.WARTOSC), ' ', '') || ';') CONTAINING ';SQL;')) THEN
    EXCEPTION E_WARUNKI_BEZ_PRAWA;
END^
SET TERM ; ^

GRANT SELECT ON Prawa_uzytkownikow TO TRIGGER WARUNKI_FR_PRAWO;
GRANT SELECT ON Osoby TO TRIGGER WARUNKI_FR_PRAWO;

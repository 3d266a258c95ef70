-- A person's key decides whose every row is: the rights (Prawa_uzytkownikow.OSOBA), the signing
-- certificate, the prescription pools. A user who could renumber persons could take another's key
-- and with it his rights and certificate (the doctor's row moved aside, its key put on his own), so
-- the key is a protected column of Osoby for the user role, and this trigger refuses a changed key
-- to anyone but an administrator, a procedure granted the updates of Osoby included. "Own" in the
-- procedures of a person stays the row whose login name is the session's user: with its key
-- fixed, the key given to them names that row or is refused.

CREATE OR ALTER EXCEPTION E_OSOBY_KLUCZ 'Klucz osoby zmienia tylko administrator';

SET TERM ^ ;
CREATE OR ALTER TRIGGER OSOBY_KLUCZ FOR Osoby
ACTIVE BEFORE UPDATE POSITION 12
AS
BEGIN
  IF (NEW.KLUCZ IS NOT DISTINCT FROM OLD.KLUCZ) THEN
    EXIT;
  IF (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE IN ('KVN_ADMINISTRATOR', 'RDB$ADMIN') OR
      CURRENT_USER = (SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'OSOBY')) THEN
    EXIT;
  EXCEPTION E_OSOBY_KLUCZ;
END^
SET TERM ; ^

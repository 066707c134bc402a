(setq var"x")(SETQ VAR"€")
(princ)
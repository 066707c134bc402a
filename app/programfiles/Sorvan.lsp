; Sorvan's CAD-side start file, loaded once into the CAD host (APPLOAD; in the
; stand-in host (load "FOLDER/Sorvan.lsp") or cadhost --load). The installation
; (Sorvan ENV) puts in front of this text the assignment of PEXE, the path of
; the Sorvan program, so that the example jobs of the Example folder find it.
(if (= (type PEXE) 'STR) (setq *sorvan* PEXE))
(princ)

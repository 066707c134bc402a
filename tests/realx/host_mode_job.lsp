; One mode of Sorvan started as the CAD-side commands start it: the plug-in's
; qvse, which passes the host's main window and waits. For the preview (PRV)
; and the sheet arrangement (PDR) the example's profile job writes the
; exchange file first, as those commands have it written: the CAD window
; parked in the upper part of the screen, and for PDR with the sheets.
;
; Set before loading (cadhost --eval):
;   *sorvan*     the Sorvan program, in a folder of its own
;   *mode*       the mode, *mode-args* the texts after the CAD window
;   *examples*   the examples folder
;   *exchange*   nil, or T to write the exchange file first
;   *pages*      T to write it with the sheets

(setq job-qvwp qvwp
      job-qvse qvse)

(if *exchange*
  (progn
    ; The profile job's own writing, with the window parked and the sheets
    ; as asked; its own start of mode QDR held back.
    (defun qvwp (a b c d e f g h i j k l m n o p q r s u v w x y z aa bb)
      (job-qvwp a b T d e f *pages* h i j k l m n o p q r s u v w x y z aa bb))
    (defun qvse (a b c d e f) nil)
    (defun qvec () nil)
    (load (strcat *examples* "/profile_job.lsp"))))

(apply job-qvse (append (list T *sorvan* *mode*) *mode-args*))
(princ)

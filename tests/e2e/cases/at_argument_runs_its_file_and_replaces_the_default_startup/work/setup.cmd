insert-string from-at
newline
insert-string &upp done

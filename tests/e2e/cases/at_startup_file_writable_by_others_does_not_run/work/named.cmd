write-message "named ran"

// Filled by the data files work.

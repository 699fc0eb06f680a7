-- Active users with their orders.
SELECT u.name, COUNT(o.id) AS orders
FROM users u LEFT JOIN orders o ON o.user_id = u.id
WHERE u.active = TRUE AND o.total > 10
GROUP BY u.name ORDER BY orders DESC;
create table t (id integer primary key, name varchar(20) not null);
